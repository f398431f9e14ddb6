// SPDX-License-Identifier: MIT
// The desktop monkey: for the run's time, random input into the design pressure dialog of
// a running tolvex-host in an X server of its own (Xvfb, no window manager), by xdotool:
// characters, modifiers alone and in chords, function keys, arrows, Tab, Enter, Escape,
// Delete, pastes of long texts and of lines from a clipboard of its own, clicks and wheel
// turns anywhere in the topmost window (the dialog, Delete Range, a message box, a
// warning), and now and then its close box. Whenever the dialog ends, the program must
// have ended well (exit 0: a button, Escape or the close box ended it, and no sanitizer
// spoke) and the store must be sound, with V-101 as it was, without criteria of its own,
// or holding a table that passes the dialog's checks; then the dialog opens anew. When the
// time is up, every window left is closed and must go at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/monkey/monkey_x.h"
#include "platform/desktop/support/x_session.h"
#include "support/monkey_run.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Object = "V-101";
// How long a window may take to go once it was closed, and the dialog to show at all: long
// enough for a program that answers on a machine busy with the whole suite in parallel,
// short enough to name a program that stopped answering.
constexpr double CloseSeconds = 10.0;
constexpr double OpenSeconds = 30.0;
// The longest text a paste brings.
constexpr std::size_t LongestPaste = 20000;

// Keys by their X names: what a person types, and what a person presses.
const std::vector<std::string> TypedKeys{
    "0",     "1",         "2",       "3",          "4",        "5",        "6",
    "7",     "8",         "9",       "period",     "comma",    "minus",    "plus",
    "e",     "E",         "a",       "Z",          "space",    "slash",    "asterisk",
    "colon", "semicolon", "percent", "apostrophe", "quotedbl", "less",     "backslash",
    "grave", "bar",       "eacute",  "degree",     "mu",       "EuroSign", "ssharp"};
const std::vector<std::string> ModifierKeys{"Shift_L",   "Shift_R",  "Control_L",
                                            "Control_R", "Alt_L",    "Super_L",
                                            "Caps_Lock", "Num_Lock", "ISO_Level3_Shift"};
const std::vector<std::string> ChordKeys{
    "ctrl+a",      "ctrl+c",       "ctrl+x",          "ctrl+v",       "ctrl+z",
    "ctrl+y",      "ctrl+shift+z", "shift+Tab",       "alt+Up",       "alt+Down",
    "ctrl+Return", "shift+Return", "ctrl+BackSpace",  "shift+Delete", "shift+Insert",
    "ctrl+Insert", "alt+o",        "alt+c",           "alt+a",        "alt+d",
    "alt+r",       "alt+p",        "ctrl+Home",       "shift+End",    "ctrl+Left",
    "shift+Right", "super+a",      "ctrl+alt+Delete", "shift+F10",    "ctrl+Escape"};
const std::vector<std::string> FunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};
const std::vector<std::string> MovingKeys{"Up",   "Down",   "Left",      "Right",
                                          "Home", "End",    "Page_Up",   "Page_Down",
                                          "Tab",  "Delete", "BackSpace", "Insert"};
const std::vector<std::string> EndingKeys{"Return", "KP_Enter", "Escape"};

// The keys a batch presses, each set with its share of a hundred events; of the rest, 4 are
// pastes and 21 clicks.
struct KeyShare {
    int share;
    const std::vector<std::string>* keys;
};
const KeyShare KeyShares[] = {{35, &TypedKeys},   {10, &ModifierKeys}, {10, &ChordKeys},
                              {5, &FunctionKeys}, {12, &MovingKeys},   {3, &EndingKeys}};

// The keys of event kind `kind` (0 to 99), or none when the kind is not a key.
const std::vector<std::string>* KeysAt(int kind) {
    for (const KeyShare& share : KeyShares) {
        if (kind < share.share) {
            return share.keys;
        }
        kind -= share.share;
    }
    return nullptr;
}

void Key(std::vector<std::string>& words, const std::string& key) {
    words.insert(words.end(), {"key", "--delay", "5", key});
}

// A click, a double click, a right click or a wheel turn anywhere in `window`.
void Click(MonkeyRun& monkey, std::vector<std::string>& words, const ShownWindow& window) {
    const int x = window.x + monkey.Between(0, std::max(0, window.width - 1));
    const int y = window.y + monkey.Between(0, std::max(0, window.height - 1));
    words.insert(words.end(), {"mousemove", std::to_string(x), std::to_string(y)});
    const int button = monkey.Between(0, 99);
    if (button < 70) {
        words.insert(words.end(), {"click", "--delay", "10", "1"});
    } else if (button < 82) {
        words.insert(words.end(), {"click", "--repeat", "2", "--delay", "40", "1"});
    } else if (button < 90) {
        // The editor's context menu, or nothing elsewhere.
        words.insert(words.end(), {"click", "--delay", "10", "3"});
    } else {
        words.insert(words.end(), {"click", "--delay", "10", monkey.Chance(0.5) ? "4" : "5"});
    }
}

// xdotool's words for a batch of random events into `window`, the topmost, each counted
// by the run. A paste's text is put on `clipboard` first.
std::vector<std::string> RandomBatch(MonkeyRun& monkey, const ShownWindow& window,
                                     ClipboardOwner& clipboard) {
    std::vector<std::string> words{"windowfocus", std::to_string(window.id)};
    const int count = monkey.Between(5, 25);
    bool pasteText = false;
    for (int i = 0; i < count; ++i) {
        monkey.Count();
        const int kind = monkey.Between(0, 99);
        if (const std::vector<std::string>* keys = KeysAt(kind); keys != nullptr) {
            Key(words, monkey.Pick(*keys));
        } else if (kind < 79) {
            pasteText = true;
            Key(words, monkey.Chance(0.7) ? "ctrl+v" : "shift+Insert");
        } else {
            Click(monkey, words, window);
        }
    }
    if (pasteText) {
        clipboard.SetText(monkey.Chance(0.7) ? monkey.Text(LongestPaste)
                                             : monkey.Lines(LongestPaste));
    }
    return words;
}

class DesktopMonkey : public testing::Test {
protected:
    void SetUp() override {
        if (x.Display().empty()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
        ::setenv("DISPLAY", x.Display().c_str(), 1);
        ASSERT_EQ(RunHostProgram({"--store", Store(), "store", "demo"}).exitCode, 0);
        // A printout's "Open Folder" must open nothing on the machine that runs the test.
        const std::filesystem::path stubs = std::filesystem::path(store.dir()) / "bin";
        std::filesystem::create_directories(stubs);
        std::ofstream(stubs / "xdg-open") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(stubs / "xdg-open", std::filesystem::perms::owner_all);
        std::filesystem::create_directories(store.dir() + "/prints");
        path = stubs.string() + ":" + std::getenv("PATH");
    }

    std::string Store() const { return store.dir() + "/plant.db"; }

    std::unique_ptr<Background> OpenDialog(const std::string& log) const {
        return std::make_unique<Background>(
            std::vector<std::string>{TOLVEX_HOST_PROGRAM, "--store", Store(), "open", "pressure",
                                     "--object", Object, "--screen", "desktop"},
            std::vector<std::string>{"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb",
                                     "XDG_RUNTIME_DIR=" + store.dir(),
                                     "TOLVEX_PRINT_DIR=" + store.dir() + "/prints", "PATH=" + path},
            log);
    }

    // Closes the topmost window of the program by its close box, then by Escape; false
    // when it did not go.
    bool CloseTopmost(Background& host, const XConnection& screen) {
        const std::vector<ShownWindow> shown = screen.WindowsOf(host.Pid());
        if (shown.empty()) {
            return true;
        }
        const unsigned long id = shown.back().id;
        const auto gone = [&] {
            const auto until = Clock::now() + std::chrono::duration<double>(CloseSeconds);
            while (Clock::now() < until) {
                if (host.Wait(0)) {
                    return true;
                }
                const std::vector<ShownWindow> now = screen.WindowsOf(host.Pid());
                if (now.empty() || now.back().id != id) {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
        };
        RunProgram(TOLVEX_X_CLOSE_WINDOW, {std::to_string(id)});
        if (gone()) {
            return true;
        }
        RunProgram("xdotool", {"windowfocus", std::to_string(id), "key", "Escape"});
        return gone();
    }

    XServer x;
    TempStore store;
    std::string path;
};

std::string Tail(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// What a sanitizer writes when it finds a fault.
bool SanitizerSpoke(const std::string& log) {
    return log.find("ERROR: AddressSanitizer") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos;
}

TEST_F(DesktopMonkey, RandomInputNeverBreaksTheProgramOrTheStore) {
    MonkeyRun monkey;
    const XConnection screen;
    ASSERT_TRUE(screen.IsOpen());
    ClipboardOwner clipboard;
    ASSERT_TRUE(clipboard.IsReady());
    long overTheDialog = 0; // batches into a window over the dialog: a box, Delete Range
    int session = 0;
    std::size_t stored = 0;
    while (monkey.TimeLeft() && !HasFailure()) {
        ++session;
        const std::string what =
            "session " + std::to_string(session) + " (seed " + std::to_string(monkey.Seed()) + ")";
        const MonkeyStoreOutcome before(Store(), {{Object}});
        const std::string log = store.dir() + "/host-" + std::to_string(session) + ".log";
        std::unique_ptr<Background> host = OpenDialog(log);
        const auto started = Clock::now();
        const auto opened = Clock::now() + std::chrono::duration<double>(OpenSeconds);
        while (screen.WindowsOf(host->Pid()).empty() && !host->Wait(0) && Clock::now() < opened) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(screen.WindowsOf(host->Pid()).empty() && !host->Wait(0))
            << what << ": the dialog did not show\n"
            << Tail(log);
        while (!host->Wait(0) && monkey.TimeLeft()) {
            const std::vector<ShownWindow> shown = screen.WindowsOf(host->Pid());
            if (shown.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (monkey.Chance(0.02)) {
                monkey.Count();
                RunProgram(TOLVEX_X_CLOSE_WINDOW, {std::to_string(shown.back().id)});
                continue;
            }
            overTheDialog += shown.size() > 1 ? 1 : 0;
            std::vector<std::string> words = RandomBatch(monkey, shown.back(), clipboard);
            words.insert(words.begin(), {"10", "xdotool"});
            RunProgram("timeout", words);
        }
        const bool endedByInput = host->Wait(0).has_value();
        const double lasted = std::chrono::duration<double>(Clock::now() - started).count();
        // The time is up: whatever is still open must close at once, topmost first.
        while (!host->Wait(0)) {
            ASSERT_TRUE(CloseTopmost(*host, screen))
                << what << ": the program did not answer the close box or Escape within "
                << CloseSeconds << " s\n"
                << Tail(log);
            if (screen.WindowsOf(host->Pid()).empty()) {
                ASSERT_TRUE(host->Wait(CloseSeconds))
                    << what << ": the program did not end when its last window went\n"
                    << Tail(log);
            }
        }
        const int exitCode = *host->Wait(0);
        const std::string said = Tail(log);
        EXPECT_EQ(exitCode, 0) << what << "\n" << said;
        EXPECT_FALSE(SanitizerSpoke(said)) << what << "\n" << said;
        const std::size_t changed = before.Check("after " + what);
        stored += changed;
        std::cout << "desktop monkey: run " << session << " ended "
                  << (endedByInput ? "by the input" : "by closing its windows") << " after "
                  << std::fixed << std::setprecision(1) << lasted << " s (exit " << exitCode
                  << "); " << Object << (changed == 0 ? " unchanged" : " changed") << std::endl;
    }
    std::cout << "desktop monkey: " << monkey.Events() << " events in " << session
              << " runs of the dialog over " << monkey.Duration().count() << " s, " << overTheDialog
              << " batches of them into a window over the dialog, " << stored
              << " tables stored (seed " << monkey.Seed() << ")" << std::endl;
}

} // namespace
