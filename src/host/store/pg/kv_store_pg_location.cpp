// SPDX-License-Identifier: MIT
// A server store's location read by libpq: the shown form rebuilt from libpq's own parse,
// the options a connection is opened with, and libpq's texts filtered for users.
#include "host/store/pg/kv_store_pg_location.h"

#include "host/store/pg/kv_store_pg_pool.h"
#include <tolvex/host/store/kv_store_location.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace kvstore::pg {
namespace {

constexpr std::string_view Mask = "***";
// The options the authority and path of a shown URI hold; the others go in its query.
constexpr std::array<std::string_view, 5> UriPartOptions{"user", "password", "host", "port",
                                                         "dbname"};

// `text` percent-encoded but for the characters a URI never needs to encode.
std::string Encoded(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
            continue;
        }
        encoded += '%';
        // The high four bits come first, then the low four: '@' is 0x40 and becomes "%40", '/' is
        // 0x2F and becomes "%2F".
        encoded += Digits[byte >> 4];
        encoded += Digits[byte & 0xF];
    }
    return encoded;
}

// The result has one item more than the text has commas, empty items kept: "a,,b" gives three
// items, and an empty text gives one empty item. Callers rely on this to match ports to hosts by
// position.
std::vector<std::string> CommaList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // For the last item `comma` is npos, and substr cuts the oversized length down to the rest
        // of the text.
        items.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return items;
        }
        start = comma + 1;
    }
}

void ReplaceAll(std::string& text, std::string_view what) {
    // An empty text is found at any position, so the loop below would go on inserting masks
    // without end.
    if (what.empty()) {
        return;
    }
    // The search goes on after the inserted mask, not inside it; a password of "*" would otherwise
    // match the mask again and again.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + Mask.size())) {
        text.replace(at, what.size(), Mask);
    }
}

// libpq's reason for a location it cannot read, every quoted part (a piece of the
// location, which may be of its password) replaced by "***", in one line.
std::string FilteredParseError(const char* message) {
    std::string filtered;
    bool quoted = false;
    for (const char* c = message != nullptr ? message : ""; *c != '\0'; ++c) {
        if (*c == '"') {
            // The mask is written at the opening quote, so a quote that is never closed still
            // hides all the text after it.
            if (!quoted) {
                filtered += Mask;
            }
            quoted = !quoted;
            continue;
        }
        if (quoted) {
            continue;
        }
        filtered += *c == '\n' ? ' ' : *c;
    }
    // Newlines have become spaces by now, so this also drops the line end that libpq puts after
    // its messages.
    while (!filtered.empty() && filtered.back() == ' ') {
        filtered.pop_back();
    }
    return filtered.empty() ? std::string("libpq gave no reason") : filtered;
}

// The hosts and ports of a shown URI: "h1:1,h2:2", a lone port given to every host.
std::string ShownHosts(const PQconninfoOption* options, bool* portsShown) {
    // Without a host the list holds one empty item, so the loop runs once and a lone port still
    // shows, as ":5432".
    const std::vector<std::string> hosts = CommaList(OptionValue(options, "host").value_or(""));
    const std::optional<std::string> portText = OptionValue(options, "port");
    const std::vector<std::string> ports =
        portText ? CommaList(*portText) : std::vector<std::string>{};
    *portsShown = ports.empty() || ports.size() == 1 || ports.size() == hosts.size();
    std::string shown;
    for (std::size_t index = 0; index < hosts.size(); ++index) {
        if (index > 0) {
            shown += ',';
        }
        const std::string host = ShownHost(hosts[index]);
        // A colon in the host means an IPv6 address, which needs brackets so that its colons are
        // not read as the start of the port.
        shown += host.find(':') != std::string::npos ? "[" + host + "]" : Encoded(host);
        // Two hosts with the single port 5432 show as "h1:5432,h2:5432"; with two ports each host
        // takes its own. Three ports for two hosts cannot be paired, so none is shown here and the
        // caller puts the port option in the query instead.
        const std::string& port = ports.size() == hosts.size() ? ports[index]
                                  : ports.size() == 1          ? ports.front()
                                                               : std::string();
        if (*portsShown && !port.empty()) {
            shown += ":" + Encoded(port);
        }
    }
    return shown;
}

} // namespace

std::string LibpqLocation(std::string_view location) {
    std::string lowered(location);
    const std::size_t scheme = KvStore_ServerSchemeLength(location);
    // A scheme length of 0 leaves the text as it is, which keeps key=value strings unchanged.
    for (std::size_t index = 0; index < scheme; ++index) {
        lowered[index] =
            static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[index])));
    }
    return lowered;
}

ParsedOptions ParseLocation(std::string_view location, std::string* reason) {
    char* parseError = nullptr;
    // `reason` is written when the parse fails and is otherwise left alone, so callers test the
    // returned pointer, not the text. The temporary string lives until the parse returns.
    ParsedOptions parsed(PQconninfoParse(LibpqLocation(location).c_str(), &parseError));
    if (!parsed) {
        *reason = parseError != nullptr ? FilteredParseError(parseError) : "out of memory";
    }
    // libpq allocates the message, so it is released with libpq's own function, which accepts
    // null; FilteredParseError has already made its copy.
    PQfreemem(parseError);
    return parsed;
}

std::optional<std::string> OptionValue(const PQconninfoOption* options, std::string_view keyword) {
    // libpq ends the array with an entry whose keyword is null. `options` itself must not be null.
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (keyword == option->keyword) {
            if (option->val == nullptr || *option->val == '\0') {
                return std::nullopt;
            }
            return std::string(option->val);
        }
    }
    return std::nullopt;
}

std::string ShownHost(std::string_view host) {
    // The last '@' counts: "ss@word@db1" shows as "db1".
    const std::size_t at = host.rfind('@');
    return std::string(at == std::string_view::npos ? host : host.substr(at + 1));
}

std::string ShownServerLocation(std::string_view whole) {
    // The pool parameter is the store's own and libpq rejects a URI parameter it does not know, so
    // it is taken out before the parse and added back at the end.
    const PooledLocation split = SplitPooling(whole);
    const std::string_view location = split.libpqLocation;
    const std::size_t schemeLength = KvStore_ServerSchemeLength(location);
    // A URI keeps its scheme as the user wrote it; a key=value string, which has none, is shown as
    // a postgresql URI.
    const std::string scheme =
        schemeLength != 0 ? std::string(location.substr(0, schemeLength)) : "postgresql://";
    std::string ignored;
    const ParsedOptions parsed = ParseLocation(location, &ignored);
    if (!parsed) {
        return scheme + std::string(Mask);
    }
    const PQconninfoOption* options = parsed.get();
    std::string shown = scheme;
    const std::optional<std::string> user = OptionValue(options, "user");
    const bool hasPassword = OptionValue(options, "password").has_value();
    if (user || hasPassword) {
        // A password without a user still shows, as ":***@".
        shown += Encoded(user.value_or("")) + (hasPassword ? ":" + std::string(Mask) : "") + "@";
    }
    bool portsShown = true;
    shown += ShownHosts(options, &portsShown);
    if (const std::optional<std::string> database = OptionValue(options, "dbname")) {
        shown += "/" + Encoded(*database);
    }
    char separator = '?';
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        const std::string_view keyword = option->keyword;
        const bool inUriPart = std::find(UriPartOptions.begin(), UriPartOptions.end(), keyword) !=
                               UriPartOptions.end();
        // An option already shown in the authority or path is skipped, except a port list that
        // could not be paired with the hosts. A null value means that the location did not give
        // the option.
        if ((inUriPart && (keyword != "port" || portsShown)) || option->val == nullptr) {
            continue;
        }
        shown += separator;
        shown += std::string(keyword) + "=" + Encoded(option->val);
        separator = '&';
    }
    // The separator is still '?' when no other option was written, so the parameter is joined
    // correctly either way.
    if (split.pooling == Pooling::Transaction) {
        shown += separator + std::string(PoolParameter) + "=" + std::string(TransactionPooling);
    }
    return shown;
}

ConnectOptions::ConnectOptions(const PQconninfoOption* parsed, Pooling pooling) {
    bool timeoutGiven = false;
    std::string sessionOptions;
    for (const PQconninfoOption* option = parsed; option->keyword != nullptr; ++option) {
        if (option->val == nullptr) {
            continue;
        }
        const std::string_view keyword = option->keyword;
        // Held back rather than copied, because the pinned search path has to be joined to it in
        // one value below.
        if (keyword == "options") {
            sessionOptions = option->val;
            continue;
        }
        timeoutGiven = timeoutGiven || keyword == "connect_timeout";
        keywords_.emplace_back(keyword);
        values_.emplace_back(option->val);
    }
    const char* environmentTimeout = std::getenv("PGCONNECT_TIMEOUT");
    // An empty PGCONNECT_TIMEOUT counts as unset, so the default applies then too.
    if (!timeoutGiven && (environmentTimeout == nullptr || *environmentTimeout == '\0')) {
        keywords_.emplace_back("connect_timeout");
        values_.emplace_back(DefaultConnectTimeoutSeconds);
    }
    // Options given here replace PGOPTIONS, which is therefore kept by hand; the pinned
    // search path comes last, so that it wins over any of theirs.
    const char* environmentOptions = std::getenv("PGOPTIONS");
    // PGOPTIONS is a fallback and is not merged: options in the location replace it whole.
    if (sessionOptions.empty() && environmentOptions != nullptr) {
        sessionOptions = environmentOptions;
    }
    if (pooling == Pooling::None) {
        keywords_.emplace_back("options");
        // With "-c work_mem=8MB" given, the value becomes "-c work_mem=8MB
        // -csearch_path=pg_catalog,pg_temp"; the server applies the settings in order, so the last
        // search path holds.
        values_.push_back(sessionOptions.empty() ? std::string(PinnedSearchPath)
                                                 : sessionOptions + " " + PinnedSearchPath);
    }
    // The pointers are taken once both vectors are complete: a later push_back could move the
    // strings and leave earlier pointers dangling.
    for (std::size_t index = 0; index < keywords_.size(); ++index) {
        keywordPointers_.push_back(keywords_[index].c_str());
        valuePointers_.push_back(values_[index].c_str());
    }
    // PQconnectdbParams reads the pairs up to a null keyword, so both arrays end with one.
    keywordPointers_.push_back(nullptr);
    valuePointers_.push_back(nullptr);
}

int FailoverWaitSeconds(const PQconninfoOption* parsed) {
    // The host list is counted first and hostaddr serves when there is no host; with neither, the
    // location counts as one host.
    std::optional<std::string> hosts = OptionValue(parsed, "host");
    if (!hosts) {
        hosts = OptionValue(parsed, "hostaddr");
    }
    const std::size_t hostCount = hosts ? CommaList(*hosts).size() : 1;
    if (hostCount < 2) {
        return 0;
    }
    std::optional<std::string> timeout = OptionValue(parsed, "connect_timeout");
    const char* environmentTimeout = std::getenv("PGCONNECT_TIMEOUT");
    if (!timeout && environmentTimeout != nullptr && *environmentTimeout != '\0') {
        timeout = environmentTimeout;
    }
    const std::string text = timeout.value_or(DefaultConnectTimeoutSeconds);
    int seconds = 0;
    // The whole text must be a number: "10s" or one too large for an int falls back to the
    // default, as do zero and negative values.
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (failed != std::errc() || end != text.data() + text.size() || seconds <= 0) {
        // No timeout (0), or one libpq does not read: the default bound all the same, so
        // that the wait ends.
        std::from_chars(DefaultConnectTimeoutSeconds,
                        DefaultConnectTimeoutSeconds + std::strlen(DefaultConnectTimeoutSeconds),
                        seconds);
    }
    // A timeout of 1 with three hosts gives 2 * 3 = 6 seconds; the default of 5 with two hosts
    // gives 10.
    return std::max(seconds, 2) * static_cast<int>(hostCount);
}

std::string FilteredLibpqText(std::string text, const PQconninfoOption* parsed) {
    if (parsed == nullptr) {
        return text;
    }
    if (const std::optional<std::string> password = OptionValue(parsed, "password")) {
        ReplaceAll(text, *password);
    }
    // Hosts are handled one by one, since each item of the list may carry its own '@'.
    for (const std::string& host : CommaList(OptionValue(parsed, "host").value_or(""))) {
        const std::size_t at = host.rfind('@');
        if (at != std::string::npos) {
            // The '@' is replaced along with what precedes it: "ss@word@db1" in the text becomes
            // "***db1", which leaves the part that ShownHost shows.
            ReplaceAll(text, std::string_view(host).substr(0, at + 1));
        }
    }
    return text;
}

} // namespace kvstore::pg
