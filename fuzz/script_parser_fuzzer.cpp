// SPDX-License-Identifier: MIT
// Fuzz target: the script reader on any text. It ends with the actions or with an error
// naming a line of the script; the actions stand on the script's lines in order, and each
// action's source, read alone, gives the same action again.
#include <algorithm>
#include <string>

#include "fuzz_check.h"
#include "platform/scripted/script_parser.h"

namespace {

int LineCount(const std::string& script) {
    return static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
}

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
    return a.kind == b.kind && a.source == b.source && a.row == b.row && a.col == b.col &&
           a.up == b.up && a.controlId == b.controlId && a.buttonName == b.buttonName &&
           a.text == b.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script = FuzzText(data, size);
    std::vector<ScriptAction> actions;
    try {
        actions = ParseScript(script);
    } catch (const ScriptParseError& error) {
        const std::string prefix = "line " + std::to_string(error.GetLine()) + ": ";
        FuzzRequire(error.GetLine() >= 1 && error.GetLine() <= LineCount(script),
                    "an error names a line of the script", script);
        FuzzRequire(std::string(error.what()).rfind(prefix, 0) == 0,
                    "an error's message starts with its line", script);
        return 0;
    }
    int previous = 0;
    for (const ScriptAction& action : actions) {
        FuzzRequire(action.line > previous && action.line <= LineCount(script),
                    "actions stand on the script's lines, one a line, in order", script);
        previous = action.line;
        // Read as a line of its own, with a line break that takes the place of the one
        // it stood before (a carriage return that ends the source stays part of it).
        std::vector<ScriptAction> again;
        try {
            again = ParseScript(action.source + "\r\n");
        } catch (const ScriptParseError&) {
            FuzzRequire(false, "an action's source reads again", action.source);
        }
        FuzzRequire(again.size() == 1 && SameAction(again.front(), action),
                    "an action's source gives the same action again", action.source);
    }
    return 0;
}
