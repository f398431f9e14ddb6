// Telling a server URI from a file path, and masking the password of a URI.
#include "host/store/kv_store_location.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 2> ServerSchemes{"postgresql://", "postgres://"};
constexpr std::string_view Mask = "***";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(text[index])) != prefix[index]) {
            return false;
        }
    }
    return true;
}

std::size_t SchemeLength(std::string_view location) {
    for (std::string_view scheme : ServerSchemes) {
        if (StartsWithNoCase(location, scheme)) {
            return scheme.size();
        }
    }
    return 0;
}

// Masks "user:secret@" in the authority (up to the first '/' or '?'); libpq takes the
// last '@' of the authority as its end.
std::string MaskUserPassword(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(authority);
    }
    const std::string_view user = authority.substr(0, at);
    const std::size_t colon = user.find(':');
    if (colon == std::string_view::npos) {
        return std::string(authority);
    }
    return std::string(user.substr(0, colon + 1)) + std::string(Mask) +
           std::string(authority.substr(at));
}

// Masks the value of every "password=" parameter of the query part.
std::string MaskPasswordParameters(std::string_view query) {
    std::string shown;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view parameter = query.substr(start, end - start);
        if (StartsWithNoCase(parameter, "password=")) {
            shown += "password=";
            shown += Mask;
        } else {
            shown += parameter;
        }
        if (end < query.size()) {
            shown += '&';
        }
        start = end + 1;
    }
    return shown;
}

} // namespace

bool KvStore_IsServerLocation(std::string_view location) {
    return SchemeLength(location) != 0;
}

std::string KvStore_MaskedLocation(std::string_view location) {
    const std::size_t scheme = SchemeLength(location);
    if (scheme == 0) {
        return std::string(location);
    }
    const std::string_view rest = location.substr(scheme);
    const std::size_t authorityEnd = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string shown = std::string(location.substr(0, scheme)) + MaskUserPassword(authority);
    if (authorityEnd == std::string_view::npos) {
        return shown;
    }
    const std::string_view tail = rest.substr(authorityEnd);
    const std::size_t question = tail.find('?');
    shown += tail.substr(0, question);
    if (question != std::string_view::npos) {
        shown += '?';
        shown += MaskPasswordParameters(tail.substr(question + 1));
    }
    return shown;
}
