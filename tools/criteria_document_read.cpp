// SPDX-License-Identifier: MIT
// Reading a criteria document for `criteria set`: the text with a bound on its size (the
// reader the scripts use), a pass that refuses too deep a nesting before anything is
// built, and syntax errors named by line and column.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/bounded_input.h"
#include "criteria_json.h"

namespace {

using json = nlohmann::ordered_json;

// The first pass over the text: counts the nesting of arrays and objects and stops the
// parse at the first one too deep, so that the document is built only when it is shallow
// (building, copying and destroying a value recurse as deep as it is nested).
class DepthCheck : public nlohmann::json_sax<json> {
public:
    bool tooDeep = false;
    std::size_t errorPosition = 0;
    std::string errorText;

    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool start_object(std::size_t /*elements*/) override { return Enter(); }
    bool key(string_t& /*value*/) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t /*elements*/) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& failure) override {
        errorPosition = position;
        errorText = failure.what();
        return false;
    }

private:
    int depth_ = 0;

    bool Enter() {
        ++depth_;
        tooDeep = depth_ > CriteriaDocumentDepthLimit;
        return !tooDeep;
    }
    bool Leave() {
        --depth_;
        return true;
    }
};

// "line 3, column 7" of the byte at `position` (counted from 1, as the parser counts it).
std::string LineAndColumn(const std::string& text, std::size_t position) {
    const std::size_t end = std::min(position == 0 ? 0 : position - 1, text.size());
    const auto first = text.begin();
    const std::size_t line =
        1 +
        static_cast<std::size_t>(std::count(first, first + static_cast<std::ptrdiff_t>(end), '\n'));
    const std::size_t lineStart = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t column = end - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its code and position: "syntax error while parsing value -
// unexpected end of input; ...".
std::string ParserReason(const std::string& what) {
    std::string reason = what;
    if (reason.rfind("[json.exception.", 0) == 0) {
        const std::size_t close = reason.find("] ");
        reason = close == std::string::npos ? reason : reason.substr(close + 2);
    }
    if (reason.rfind("parse error", 0) == 0) {
        const std::size_t colon = reason.find(": ");
        reason = colon == std::string::npos ? reason : reason.substr(colon + 2);
    }
    return reason;
}

bool StandardInputIsClosed() {
    return ::fcntl(STDIN_FILENO, F_GETFL) < 0;
}

} // namespace

std::optional<json> ReadCriteriaDocument(const std::string& from, std::string* error) {
    const bool standardInput = from == "-";
    const std::string shown = standardInput
                                  ? std::string("the criteria document from standard input")
                                  : "the criteria document '" + from + "'";
    if (standardInput && StandardInputIsClosed()) {
        *error = "standard input is closed; pipe the criteria document into it, or name a "
                 "file with --from FILE.json";
        return std::nullopt;
    }
    std::string text;
    try {
        text = ReadBoundedInput(
            from, BoundedInputKind{"criteria document", "JSON file", CriteriaDocumentSizeLimit});
    } catch (const InputReadError& failure) {
        *error = failure.what();
        return std::nullopt;
    }
    if (text.empty()) {
        *error = shown + " is empty; give the JSON that 'criteria show --format json' writes";
        return std::nullopt;
    }
    DepthCheck check;
    if (!json::sax_parse(text, &check)) {
        if (check.tooDeep) {
            *error = shown + " is nested deeper than " +
                     std::to_string(CriteriaDocumentDepthLimit) +
                     " levels of arrays and objects; a criteria document is five deep at most";
        } else {
            *error = shown + " is not JSON: " + LineAndColumn(text, check.errorPosition) + ": " +
                     ParserReason(check.errorText);
        }
        return std::nullopt;
    }
    return json::parse(text);
}
