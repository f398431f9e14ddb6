// SPDX-License-Identifier: MIT
// The reader of scripts for the scripted window system. A script is lines of words;
// `#` at the start of a word begins a comment that runs to the end of the line; a text
// argument is either double-quoted, with \" and \\ standing for a quote and a
// backslash, or else the rest of the line with its outer blanks (and any comment)
// removed. The whole script is read before anything runs.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tolvex/platform/scripted/script_action.h>

// A script that cannot be run: an unknown action or a bad argument. what() names the
// line, as in "line 3: unknown action 'clik'".
class ScriptParseError : public std::runtime_error {
public:
    ScriptParseError(int line, const std::string& message);
    int GetLine() const { return line_; }

private:
    int line_;
};

// The button names `click` takes besides a numeric id.
inline constexpr const char* ScriptButtonNames[] = {"OK",    "Cancel", "Reset",
                                                    "Print", "Add",    "Delete"};

// The script's actions in order; throws ScriptParseError at the first bad line.
std::vector<ScriptAction> ParseScript(std::string_view script);
