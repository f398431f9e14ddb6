// Number text of the range table.
#include "criteria/number_text.h"

#include <charconv>
#include <string>

#include "host/text/kv_inter_util.h"

CString FormatFixed(double value) {
    // 6 decimals after at most 309 integral digits and a sign fit in 330 characters.
    char buffer[330];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return CString("nan");
    }
    return CString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

CString LocalizedFixed(double value) {
    return Localized(FormatFixed(value));
}

CString Localized(const char* usText) {
    CString text(usText);
    KvInterUtil_TranslateUSVersionToLocalizedNumber(text);
    return text;
}

CString ToUSForm(const char* cellText) {
    CString text(cellText);
    KvInterUtil_DelDigitGroupSymbol(text);
    KvInterUtil_TranslateLocalizedNumberToUSVersion(text);
    return text;
}
