// SPDX-License-Identifier: MIT
// tolvex-host where the display cannot be used: an X display that no server serves, a
// Wayland display that is gone, a Qt platform that is not installed. The desktop says so
// in one line and fails (1) instead of aborting; --screen auto goes on as if there were
// no display: the terminal when there is one, else what a run without a display says.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// An X display that no server serves: no socket and no lock file of its number.
std::string DeadXDisplay() {
    for (int number = 990; number < 1100; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) &&
            !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
            return ":" + n;
        }
    }
    return ":1099";
}

struct BadDisplayCase {
    const char* name;
    bool deadX;           // DISPLAY names a display no server serves
    const char* wayland;  // WAYLAND_DISPLAY, when not empty: a socket that is not there
    const char* platform; // QT_QPA_PLATFORM, when not empty
};

void PrintTo(const BadDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopBadDisplay : public testing::TestWithParam<BadDisplayCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(RunHostProgram({"--store", store.path(), "store", "demo"}).exitCode, 0);
    }

    // The settings that choose the display, all of them: the case's, or none at all.
    Settings DisplaySettings(bool withCase) const {
        Settings settings{{"XDG_RUNTIME_DIR", store.dir()}};
        if (!withCase) {
            return settings;
        }
        const BadDisplayCase& c = GetParam();
        if (c.deadX) {
            settings.emplace_back("DISPLAY", DeadXDisplay());
        }
        if (*c.wayland != '\0') {
            settings.emplace_back("WAYLAND_DISPLAY", c.wayland);
        }
        if (*c.platform != '\0') {
            settings.emplace_back("QT_QPA_PLATFORM", c.platform);
        }
        return settings;
    }

    // The words of `env` that run tolvex-host `open` with exactly these settings.
    std::vector<std::string> OpenWords(const Settings& settings, const std::string& screen) const {
        std::vector<std::string> words{"-u", "DISPLAY",         "-u", "WAYLAND_DISPLAY",
                                       "-u", "QT_QPA_PLATFORM", "-u", "XDG_SESSION_TYPE"};
        for (const auto& [name, value] : settings) {
            words.push_back(name + "=" + value);
        }
        for (const char* word : {TOLVEX_HOST_PROGRAM, "--store"}) {
            words.emplace_back(word);
        }
        for (const std::string& word :
             {store.path(), std::string("open"), std::string("pressure"), std::string("--object"),
              std::string("V-101"), std::string("--screen"), screen}) {
            words.push_back(word);
        }
        return words;
    }

    ProgramResult Open(const Settings& settings, const std::string& screen) const {
        return RunProgram("env", OpenWords(settings, screen));
    }

    TempStore store;
};

TEST_P(DesktopBadDisplay, TheDesktopSaysSoInOneLineAndFails) {
    const ProgramResult run = Open(DisplaySettings(true), "desktop");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("tolvex-host: cannot start the desktop screen: the display cannot "
                            "be used (",
                            0),
              0u)
        << run.err;
    EXPECT_NE(run.err.find("--screen terminal"), std::string::npos) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

TEST_P(DesktopBadDisplay, AutoWithoutATerminalIsAsWithoutADisplay) {
    const ProgramResult none = Open(DisplaySettings(false), "auto");
    const ProgramResult bad = Open(DisplaySettings(true), "auto");
    EXPECT_NE(none.exitCode, 0);
    EXPECT_EQ(bad.exitCode, none.exitCode) << bad.err;
    EXPECT_EQ(bad.err, none.err);
}

// A text quoted for the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

TEST_P(DesktopBadDisplay, AutoOnATerminalOpensTheDialogThere) {
    if (RunProgram("tmux", {"-V"}).exitCode != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    std::string command = "env";
    for (const std::string& word : OpenWords(DisplaySettings(true), "auto")) {
        command += " " + Quoted(word);
    }
    command += "; echo \"exit $?\"; sleep 60";
    const std::string socket = store.dir() + "/tmux.socket";
    const auto tmux = [&socket](std::vector<std::string> words) {
        words.insert(words.begin(), {"-S", socket});
        return RunProgram("tmux", words);
    };
    ASSERT_EQ(tmux({"-f", "/dev/null", "new-session", "-d", "-x", "110", "-y", "30", "-s", "tolvex",
                    command})
                  .exitCode,
              0);
    const auto waitFor = [&tmux](const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string screen;
        while (std::chrono::steady_clock::now() < end) {
            screen = tmux({"capture-pane", "-p", "-t", "tolvex"}).out;
            if (screen.find(text) != std::string::npos) {
                return screen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the terminal never showed \"" << text << "\":\n" << screen;
        return screen;
    };
    waitFor("Design Pressure Specifications");
    tmux({"send-keys", "-t", "tolvex", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tmux({"send-keys", "-t", "tolvex", "Escape"});
    waitFor("exit 0");
    tmux({"kill-server"});
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DesktopBadDisplay,
    testing::Values(BadDisplayCase{"NoXServer", true, "", ""},
                    BadDisplayCase{"StaleWayland", false, "wayland-gone", ""},
                    BadDisplayCase{"StaleWaylandAsThePlatform", false, "wayland-gone", "wayland"},
                    BadDisplayCase{"UnknownPlatform", true, "", "nonsense"},
                    BadDisplayCase{"XPlatformWithoutAServer", true, "", "xcb"}),
    [](const testing::TestParamInfo<BadDisplayCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
