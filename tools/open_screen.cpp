// Choosing and making the window system of an `open` run.
#include "open_screen.h"

#include <unistd.h>

#include <iostream>

#include "host_options.h"
#include "platform/scripted/script_file.h"
#include "platform/scripted/script_parser.h"
#include "platform/scripted/scripted_window_system.h"

namespace {

TerminalScreenMaker& RegisteredTerminalScreen() {
    static TerminalScreenMaker maker;
    return maker;
}

OpenScreen NoScreen(std::string error, int exitCode) {
    OpenScreen screen;
    screen.error = std::move(error);
    screen.exitCode = exitCode;
    return screen;
}

OpenScreen MakeScriptedScreen(const std::string& scriptPath) {
    const std::string shownName = scriptPath == "-" ? "(standard input)" : scriptPath;
    try {
        const std::string script = ReadScriptText(scriptPath);
        OpenScreen screen;
        screen.system = std::make_unique<CScriptedWindowSystem>(script, std::cout);
        return screen;
    } catch (const ScriptReadError& failure) {
        return NoScreen(failure.what(), ExitUsage);
    } catch (const ScriptParseError& failure) {
        return NoScreen("bad script " + shownName + ": " + failure.what(), ExitUsage);
    }
}

OpenScreen MakeTerminalScreen() {
    const TerminalScreenMaker& maker = RegisteredTerminalScreen();
    if (!maker) {
        return NoScreen("open needs --script FILE: this program has no terminal screen", ExitUsage);
    }
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return NoScreen("open needs --script FILE when standard input and output are not "
                        "a terminal",
                        ExitUsage);
    }
    std::string error;
    OpenScreen screen;
    screen.system = maker(&error);
    if (!screen.system) {
        return NoScreen("cannot start the terminal screen: " + error, ExitFailure);
    }
    return screen;
}

} // namespace

void SetTerminalScreenMaker(TerminalScreenMaker maker) {
    RegisteredTerminalScreen() = std::move(maker);
}

OpenScreen MakeOpenScreen(const std::string& scriptPath) {
    if (!scriptPath.empty()) {
        return MakeScriptedScreen(scriptPath);
    }
    return MakeTerminalScreen();
}
