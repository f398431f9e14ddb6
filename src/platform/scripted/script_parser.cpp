// SPDX-License-Identifier: MIT
// The script reader: lines into actions, with the first bad line reported by number.
#include "platform/scripted/script_parser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

// Turns a script into a list of actions, or throws at the first bad line, so a caller never gets
// part of a list. ParseScript cuts the text into lines and gives each line that has content its
// own LineReader. ReadAction takes the first word, which decides the arguments to read and their
// order. The reader's position only moves forward, and errors found on the way go through Fail,
// which adds the line number.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads the words and texts of one line, left to right.
class LineReader {
public:
    LineReader(std::string_view line, int number) : line_(line), number_(number) {}

    // Whether nothing but blanks and a comment is left.
    bool AtEnd() {
        SkipBlanks();
        // After a false answer the position stands on a character that is not blank, so Word never
        // returns an empty word. A '#' inside a word is part of it: "1#2" is read whole and then
        // fails as a row.
        return pos_ == line_.size() || line_[pos_] == '#';
    }

    // The next word; `what` names it for the message when it is missing.
    std::string_view Word(const std::string& what) {
        if (AtEnd()) {
            Fail(Quoted(action_) + " needs " + what);
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_])) {
            ++pos_;
        }
        // Only what was read as an argument extends the source text, which keeps a trailing
        // comment out of it.
        MarkEnd(pos_);
        return line_.substr(start, pos_ - start);
    }

    // The action word, which starts the line's source text.
    std::string_view ActionWord() {
        SkipBlanks();
        sourceStart_ = pos_;
        // Kept as a copy because later messages name the action, as in "'edit' needs a row".
        action_ = std::string(Word("an action"));
        return action_;
    }

    // A number of digits only; `noun` names it ("row") in the messages.
    unsigned Number(const std::string& noun) {
        const std::string_view word = Word("a " + noun);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // Both checks are needed: "12x" converts but stops at the x, while 4294967296 is all
        // digits but too large for a 32-bit unsigned. A sign is refused too, so "-1" is a bad row.
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail("bad " + noun + " " + Quoted(word));
        }
        return value;
    }

    int ControlId() {
        const unsigned id = Number("control id");
        // Checked before the cast, which could otherwise give a negative id: 2147483647 passes,
        // 2147483648 is refused.
        if (id > static_cast<unsigned>(INT32_MAX)) {
            Fail("bad control id '" + std::to_string(id) + "'");
        }
        return static_cast<int>(id);
    }

    // A text argument: quoted, or the rest of the line.
    std::string Text() {
        // An empty text has to be written as "" because a bare end of line counts as a missing
        // argument.
        if (AtEnd()) {
            Fail(Quoted(action_) + " needs a text");
        }
        return line_[pos_] == '"' ? QuotedText() : RestOfLine();
    }

    // Refuses leftover words, so "start 1 2 3" fails with "unexpected '3' after 'start'" and the 3
    // is not silently dropped.
    void ExpectEnd() {
        if (AtEnd()) {
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !IsBlank(line_[pos_])) {
            ++pos_;
        }
        Fail("unexpected " + Quoted(line_.substr(start, pos_ - start)) + " after " +
             Quoted(action_));
    }

    // The line from its action word to the end of its last argument: "  edit 1 2 abc  # note"
    // gives "edit 1 2 abc".
    std::string Source() const {
        return std::string(line_.substr(sourceStart_, sourceEnd_ - sourceStart_));
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw ScriptParseError(number_, message);
    }

    static std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

private:
    void SkipBlanks() {
        while (pos_ < line_.size() && IsBlank(line_[pos_])) {
            ++pos_;
        }
    }

    void MarkEnd(std::size_t end) { sourceEnd_ = std::max(sourceEnd_, end); }

    std::string QuotedText() {
        std::string text;
        std::size_t at = pos_ + 1;
        for (;;) {
            if (at == line_.size()) {
                Fail("unterminated quoted text");
            }
            const char c = line_[at];
            if (c == '"') {
                break;
            }
            if (c != '\\') {
                text += c;
                ++at;
                continue;
            }
            // A backslash as the last character has nothing to escape, and reading on would pass
            // the end of the line.
            if (at + 1 == line_.size()) {
                Fail("unterminated quoted text");
            }
            const char escaped = line_[at + 1];
            // Only the quote and the backslash can be escaped. A backslash before n is an error,
            // not a line break.
            if (escaped != '"' && escaped != '\\') {
                Fail("bad escape '\\" + std::string(1, escaped) + "' in quoted text");
            }
            text += escaped;
            at += 2;
        }
        pos_ = at + 1;
        // A blank or the end of the line must follow the closing quote, so a comment directly
        // after it is refused as well.
        if (pos_ < line_.size() && !IsBlank(line_[pos_])) {
            Fail("text after the closing quote");
        }
        MarkEnd(pos_);
        return text;
    }

    // Up to a comment (a '#' after a blank) or the end, without trailing blanks.
    std::string RestOfLine() {
        std::size_t end = pos_;
        // Looking one character back stays inside the line, because the action word comes before
        // any text. "a#b # c" gives "a#b".
        while (end < line_.size() && !(line_[end] == '#' && IsBlank(line_[end - 1]))) {
            ++end;
        }
        while (end > pos_ && IsBlank(line_[end - 1])) {
            --end;
        }
        std::string text(line_.substr(pos_, end - pos_));
        // The comment is skipped along with the text, so ExpectEnd finds nothing left, while
        // MarkEnd gets the end of the text alone.
        pos_ = line_.size();
        MarkEnd(end);
        return text;
    }

    std::string_view line_;
    int number_;
    std::size_t pos_ = 0;
    std::size_t sourceStart_ = 0;
    std::size_t sourceEnd_ = 0;
    std::string action_;
};

// Any number that fits is accepted here; whether the cell exists is for the grid to say when the
// action runs.
void ReadCell(LineReader& reader, ScriptAction& action) {
    action.row = reader.Number("row");
    action.col = reader.Number("column");
}

void ReadClickTarget(LineReader& reader, ScriptAction& action) {
    const std::string_view target = reader.Word("a button");
    // Digits alone make an id. "12a" is looked up as a name instead and refused.
    const bool numeric =
        std::all_of(target.begin(), target.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numeric) {
        int id = 0;
        const auto [end, error] = std::from_chars(target.data(), target.data() + target.size(), id);
        // The word is all digits, so only a value too large for an int can fail here.
        if (error != std::errc() || end != target.data() + target.size()) {
            reader.Fail("bad button " + LineReader::Quoted(target));
        }
        action.controlId = id;
        return;
    }
    const auto* names = std::begin(ScriptButtonNames);
    // The match is exact, case included: "OK" is found, "ok" is refused.
    const auto* found = std::find_if(names, std::end(ScriptButtonNames),
                                     [&](const char* name) { return target == name; });
    if (found == std::end(ScriptButtonNames)) {
        reader.Fail("bad button " + LineReader::Quoted(target));
    }
    // A filled name tells the window system to look the button up by its text; a numeric target
    // leaves the name empty.
    action.buttonName = *found;
}

// The action of a line that is not empty.
ScriptAction ReadAction(LineReader& reader, int number) {
    ScriptAction action;
    action.line = number;
    const std::string_view word = reader.ActionWord();
    if (word == "edit") {
        action.kind = ScriptActionKind::Edit;
        ReadCell(reader, action);
        action.text = reader.Text();
    } else if (word == "type") {
        action.kind = ScriptActionKind::Type;
        action.text = reader.Text();
    } else if (word == "start") {
        action.kind = ScriptActionKind::Start;
        ReadCell(reader, action);
    } else if (word == "spin") {
        action.kind = ScriptActionKind::Spin;
        ReadCell(reader, action);
        const std::string_view direction = reader.Word("a direction");
        if (direction != "up" && direction != "down") {
            reader.Fail("bad direction " + LineReader::Quoted(direction) + " (up or down)");
        }
        action.up = direction == "up";
    } else if (word == "escape") {
        action.kind = ScriptActionKind::Escape;
    } else if (word == "click") {
        action.kind = ScriptActionKind::Click;
        ReadClickTarget(reader, action);
    } else if (word == "set") {
        action.kind = ScriptActionKind::Set;
        action.controlId = reader.ControlId();
        action.text = reader.Text();
    } else if (word == "dump") {
        action.kind = ScriptActionKind::Dump;
    } else {
        reader.Fail("unknown action " + LineReader::Quoted(word));
    }
    // Runs for each kind of action, so those without arguments, such as escape and dump, refuse
    // extra words too.
    reader.ExpectEnd();
    action.source = reader.Source();
    return action;
}

} // namespace

ScriptParseError::ScriptParseError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

std::vector<ScriptAction> ParseScript(std::string_view script) {
    std::vector<ScriptAction> actions;
    int number = 0;
    // The second condition lets an empty script through once, as a single empty line that adds no
    // action. A newline at the very end starts no further line.
    while (!script.empty() || number == 0) {
        ++number;
        const std::size_t newline = script.find('\n');
        std::string_view line = script.substr(0, newline);
        script =
            newline == std::string_view::npos ? std::string_view() : script.substr(newline + 1);
        // Lines ending in CR LF read the same as those ending in LF; without this the CR would end
        // up in the last word or text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A text with a NUL byte in it would be cut there when it reaches a cell.
        if (line.find('\0') != std::string_view::npos) {
            throw ScriptParseError(number, "a NUL byte in the line; a script is text");
        }
        LineReader reader(line, number);
        if (reader.AtEnd()) {
            // Blank and comment lines have been counted already, so the numbers in messages match
            // the lines of the script.
            continue;
        }
        actions.push_back(ReadAction(reader, number));
    }
    return actions;
}
