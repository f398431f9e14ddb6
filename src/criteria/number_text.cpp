// Number text of the range table.
#include "criteria/number_text.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "host/text/kv_inter_util.h"

namespace {

// 6 decimals after at most 309 integral digits and a sign fit in 330 characters.
using FixedBuffer = std::array<char, 330>;

// The "%f" text of a value, written into `buffer`.
std::string_view FixedText(double value, FixedBuffer& buffer) {
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        return "nan";
    }
    return std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

} // namespace

CString FormatFixed(double value) {
    FixedBuffer buffer;
    return CString(FixedText(value, buffer));
}

CString LocalizedFixed(double value) {
    return LocalizedFixed(value, KvInterUtil_DecimalSymbol());
}

CString LocalizedFixed(double value, std::string_view decimalSymbol) {
    FixedBuffer buffer;
    const std::string_view usText = FixedText(value, buffer);
    // The text of a finite value has its "." before the six decimals; "inf" and "nan" none.
    const std::size_t point = usText.find('.');
    if (point == std::string_view::npos || decimalSymbol == ".") {
        return CString(usText);
    }
    std::string text;
    text.reserve(usText.size() - 1 + decimalSymbol.size());
    text.append(usText.substr(0, point)).append(decimalSymbol).append(usText.substr(point + 1));
    return CString(std::move(text));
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
