// SPDX-License-Identifier: MIT
// The desktop monkey: for a fixed time, random input into the design pressure dialog of
// a running tolvex-host in an X server of its own (Xvfb, no window manager), by xdotool:
// characters, modifiers alone and in chords, function keys, arrows, Tab, Enter, Escape,
// Delete, pastes of long texts from a clipboard of its own, clicks and wheel turns
// anywhere in the topmost window (the dialog, Delete Range, a message box, a warning),
// and now and then its close box. Whenever the dialog ends, the program must have ended
// well (exit 0: a button, Escape or the close box ended it) and the store must be sound,
// with V-101 as it was or holding a table that validates; then the dialog opens anew.
// When the time is up, every window left is closed and must go at once.
//
// TOLVEX_MONKEY_SECONDS sets the time (30 s); TOLVEX_MONKEY_SEED repeats a run, whose
// seed is printed first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/monkey/monkey_x.h"
#include "platform/desktop/support/x_session.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Object = "V-101";
// How long a window may take to go once it was closed, and the dialog to show at all.
constexpr double CloseSeconds = 3.0;
constexpr double OpenSeconds = 30.0;

double MonkeySeconds() {
    const char* given = std::getenv("TOLVEX_MONKEY_SECONDS");
    const double seconds = given != nullptr ? std::atof(given) : 0.0;
    return seconds > 0 ? seconds : 30.0;
}

std::uint64_t MonkeySeed() {
    if (const char* given = std::getenv("TOLVEX_MONKEY_SEED"); given != nullptr && *given) {
        return std::strtoull(given, nullptr, 0);
    }
    return std::random_device{}();
}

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

// The random input, from one seed: each batch is one xdotool run.
class Storm {
public:
    explicit Storm(std::uint64_t seed) : random_(seed) {}

    // Whether the next step closes the topmost window by its close box.
    bool ClosesAWindow() { return Chance(0.02); }

    // xdotool's words for a batch of events into `window`, the topmost; `events` counts
    // them. A paste's text is put on `clipboard` first.
    std::vector<std::string> Batch(const ShownWindow& window, ClipboardOwner& clipboard,
                                   long& events) {
        std::vector<std::string> words{"windowfocus", std::to_string(window.id)};
        const int count = Between(5, 25);
        bool pasteText = false;
        for (int i = 0; i < count; ++i) {
            ++events;
            const int kind = Between(0, 99);
            if (kind < 35) {
                Key(words, Pick(TypedKeys));
            } else if (kind < 45) {
                Key(words, Pick(ModifierKeys));
            } else if (kind < 55) {
                Key(words, Pick(ChordKeys));
            } else if (kind < 60) {
                Key(words, Pick(FunctionKeys));
            } else if (kind < 72) {
                Key(words, Pick(MovingKeys));
            } else if (kind < 75) {
                Key(words, Pick(EndingKeys));
            } else if (kind < 79) {
                pasteText = true;
                Key(words, Chance(0.7) ? "ctrl+v" : "shift+Insert");
            } else {
                Click(words, window);
            }
        }
        if (pasteText) {
            clipboard.SetText(LongText());
        }
        return words;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    const std::string& Pick(const std::vector<std::string>& from) {
        return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

    void Key(std::vector<std::string>& words, const std::string& key) {
        words.insert(words.end(), {"key", "--delay", "5", key});
    }

    void Click(std::vector<std::string>& words, const ShownWindow& window) {
        const int x = window.x + Between(0, std::max(0, window.width - 1));
        const int y = window.y + Between(0, std::max(0, window.height - 1));
        words.insert(words.end(), {"mousemove", std::to_string(x), std::to_string(y)});
        const int button = Between(0, 99);
        if (button < 70) {
            words.insert(words.end(), {"click", "--delay", "10", "1"});
        } else if (button < 82) {
            words.insert(words.end(), {"click", "--repeat", "2", "--delay", "40", "1"});
        } else if (button < 90) {
            // The editor's context menu, or nothing elsewhere.
            words.insert(words.end(), {"click", "--delay", "10", "3"});
        } else {
            words.insert(words.end(), {"click", "--delay", "10", Chance(0.5) ? "4" : "5"});
        }
    }

    // A long text to paste: numbers, words, line breaks, tabs, other scripts.
    std::string LongText() {
        static const std::vector<std::string> pieces{
            "1",   "23",  ".5", "-",  "+",  "e", "E9",   "1e308",
            "NaN", "inf", " ",  "\t", "\n", "x", "Grad", "°C",
            "µ",   "Ω",   "数", "ا",  "😀",  ",", "0x1F", "999999999999999"};
        std::string text;
        const int length = Between(1, 4) == 1 ? Between(1000, 20000) : Between(1, 60);
        while (static_cast<int>(text.size()) < length) {
            text += Pick(pieces);
        }
        return text;
    }

    std::mt19937_64 random_;
};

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

    ProgramResult Host(const std::vector<std::string>& args) const {
        std::vector<std::string> all{"--store", Store()};
        all.insert(all.end(), args.begin(), args.end());
        return RunHostProgram(all);
    }

    std::string Shown() const { return Host({"store", "show", Object, "--format", "tsv"}).out; }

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

    // The store after a run of the dialog: sound, and V-101 as it was or valid.
    void CheckStore(const std::string& before, int session) const {
        const ProgramResult check = Host({"store", "check"});
        EXPECT_EQ(check.exitCode, 0) << "session " << session << ": " << check.err;
        if (Shown() == before) {
            return;
        }
        const ProgramResult table =
            Host({"criteria", "show", Object, "--kind", "pressure", "--format", "json"});
        ASSERT_EQ(table.exitCode, 0) << table.err;
        const ProgramResult valid = RunHostProgram({"--store", Store(), "criteria", "set", Object,
                                                    "--kind", "pressure", "--from", "-", "--check"},
                                                   {}, table.out);
        EXPECT_EQ(valid.exitCode, 0)
            << "session " << session
            << ": V-101 holds a table that does not validate: " << valid.err << "\n"
            << table.out;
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
    const double seconds = MonkeySeconds();
    const std::uint64_t seed = MonkeySeed();
    std::printf("desktop monkey: seed %llu for %.0f s (repeat with TOLVEX_MONKEY_SEED=%llu)\n",
                static_cast<unsigned long long>(seed), seconds,
                static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    const XConnection screen;
    ASSERT_TRUE(screen.IsOpen());
    ClipboardOwner clipboard;
    ASSERT_TRUE(clipboard.IsReady());
    Storm storm(seed);
    long events = 0;
    long overTheDialog = 0; // batches into a window over the dialog: a box, Delete Range
    int session = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end && !HasFailure()) {
        ++session;
        const std::string before = Shown();
        const std::string log = store.dir() + "/host-" + std::to_string(session) + ".log";
        std::unique_ptr<Background> host = OpenDialog(log);
        const auto started = Clock::now();
        const auto opened = Clock::now() + std::chrono::duration<double>(OpenSeconds);
        while (screen.WindowsOf(host->Pid()).empty() && !host->Wait(0) && Clock::now() < opened) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(screen.WindowsOf(host->Pid()).empty() && !host->Wait(0))
            << "session " << session << ": the dialog did not show\n"
            << Tail(log);
        while (!host->Wait(0) && Clock::now() < end) {
            const std::vector<ShownWindow> shown = screen.WindowsOf(host->Pid());
            if (shown.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (storm.ClosesAWindow()) {
                ++events;
                RunProgram(TOLVEX_X_CLOSE_WINDOW, {std::to_string(shown.back().id)});
                continue;
            }
            overTheDialog += shown.size() > 1 ? 1 : 0;
            std::vector<std::string> words = storm.Batch(shown.back(), clipboard, events);
            words.insert(words.begin(), {"10", "xdotool"});
            RunProgram("timeout", words);
        }
        const bool endedByInput = host->Wait(0).has_value();
        const double lasted = std::chrono::duration<double>(Clock::now() - started).count();
        // The time is up: whatever is still open must close at once, topmost first.
        while (!host->Wait(0)) {
            ASSERT_TRUE(CloseTopmost(*host, screen))
                << "session " << session << " (seed " << seed
                << "): the program did not answer the close box or Escape within " << CloseSeconds
                << " s\n"
                << Tail(log);
            if (screen.WindowsOf(host->Pid()).empty()) {
                ASSERT_TRUE(host->Wait(CloseSeconds))
                    << "session " << session << " (seed " << seed
                    << "): the program did not end when its last window went\n"
                    << Tail(log);
            }
        }
        const int exitCode = *host->Wait(0);
        const std::string said = Tail(log);
        EXPECT_EQ(exitCode, 0) << "session " << session << " (seed " << seed << ")\n" << said;
        EXPECT_FALSE(SanitizerSpoke(said)) << "session " << session << " (seed " << seed << ")\n"
                                           << said;
        CheckStore(before, session);
        std::printf("desktop monkey: run %d ended %s after %.1f s (exit %d); %s %s\n", session,
                    endedByInput ? "by the input" : "by closing its windows", lasted, exitCode,
                    Object, Shown() == before ? "unchanged" : "changed");
        std::fflush(stdout);
    }
    std::printf("desktop monkey: %ld events in %d runs of the dialog over %.0f s, %ld batches "
                "of them into a window over the dialog (seed %llu)\n",
                events, session, seconds, overTheDialog, static_cast<unsigned long long>(seed));
}

} // namespace
