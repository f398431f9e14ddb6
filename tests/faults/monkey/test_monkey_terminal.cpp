// SPDX-License-Identifier: MIT
// The terminal monkey: for the run's time, random input into the real terminal dialogs of
// tolvex-host in a tmux pane: typed characters, chords with Ctrl, Alt and Shift, function
// keys, arrows, Tab, Enter, Escape, Delete, Backspace, PgUp and PgDn, pastes of long
// texts, mouse clicks anywhere in the pane, and changes of the pane's size. When a dialog
// ends (by a button, the close box or Escape) another one starts; a dialog the storm left
// open is ended with Escape. The run passes when every dialog ended with exit code 0 (it
// ran, however it ended; never a crash, an abort or a failure), each answered the Escapes
// after its storm, each within a second (no hang), and the store is sound, each object as it was,
// or as a stored OK or Reset left it.
//
// Ctrl+C, Ctrl+\ and Ctrl+Z, which end or stop the program by its signals, are not pressed;
// Ctrl+S and Ctrl+Q are keys like the others (the dialog is no terminal's flow control).
//
// The pane has 110 by 30 cells, or the size TOLVEX_MONKEY_PANE gives as WIDTHxHEIGHT
// ("80x24", "44x14": the dialogs shown in part, scrolled to their focus), and takes that
// size again after each storm.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "support/monkey_run.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long an Escape may go unanswered before the program counts as hung: a second, as a
// person waits; a sanitized build runs several times slower, beside other tests on a
// machine of two cores, so there it has five.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds AnswerDeadline{5};
#else
constexpr std::chrono::seconds AnswerDeadline{1};
#endif

// A text quoted for the shell that tmux runs a pane's command with.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The dialogs a run opens, as the arguments after `open`, and the objects each may store.
struct TerminalDialog {
    std::vector<std::string> args;
    std::vector<MonkeyObject> stores;
};

const std::vector<TerminalDialog> Dialogs = {
    {{"pressure", "--object", "V-101"}, {{"V-101"}}},
    {{"temperature", "--object", "V-101", "--units", "metric"}, {{"V-101"}}},
    {{"pressure", "--object", "V-102"}, {{"V-102"}}},
    {{"pressure", "--object", "Plant", "--scope", "Global"}, {{"Plant", "Global"}}},
    {{"legacy", "--object", "V-102"}, {{"V-102"}}},
    {{"test"}, {{"Design Criteria"}}},
    {{"test-delete"}, {}},
};

// The keys that end a dialog or a box, pressed now and then so that a dialog lives long
// enough for the storm to reach its corners.
const std::vector<std::string> EndingKeys = {"Enter", "Escape", "Space"};
// The other keys, by tmux's names.
const std::vector<std::string> Keys = {
    "Tab",     "BTab",   "BSpace",   "DC",       "IC",     "Home",   "End",     "PPage",   "NPage",
    "Up",      "Down",   "Left",     "Right",    "M-Up",   "M-Down", "M-Left",  "M-Right", "C-Up",
    "C-Down",  "C-Left", "C-Right",  "S-Up",     "S-Down", "S-Left", "S-Right", "S-Home",  "S-End",
    "M-Enter", "M-Tab",  "F1",       "F2",       "F3",     "F4",     "F5",      "F6",      "F7",
    "F8",      "F9",     "F10",      "F11",      "F12",    "C-a",    "C-b",     "C-d",     "C-e",
    "C-f",     "C-g",    "C-h",      "C-k",      "C-l",    "C-n",    "C-o",     "C-p",     "C-r",
    "C-t",     "C-u",    "C-v",      "C-w",      "C-x",    "C-y",    "C-s",     "C-q",     "M-x",
    "M-a",     "M-1",    "M-BSpace", "M-Escape", "1",      "5",      "0",       ".",       "-",
    "a",       "e",      "x",
};

// Characters that would signal or stop the program.
bool IsWithheld(char c) {
    return c == '\x03' || c == '\x1a' || c == '\x1c' || c == '\0';
}

std::string WithoutWithheld(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), IsWithheld), text.end());
    return text;
}

std::string Hex(int byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x", byte);
    return text;
}

struct PaneSize {
    int width = 110;
    int height = 30;
};

// The pane's size as TOLVEX_MONKEY_PANE gives it; 110 by 30 when it is unset.
PaneSize HomeSize() {
    const char* given = std::getenv("TOLVEX_MONKEY_PANE");
    PaneSize size;
    if (given == nullptr || *given == '\0') {
        return size;
    }
    char by = '\0';
    std::istringstream text(given);
    if (!(text >> size.width >> by >> size.height) || by != 'x' || size.width < 1 ||
        size.height < 1) {
        ADD_FAILURE() << "TOLVEX_MONKEY_PANE must be WIDTHxHEIGHT, as 80x24, not " << given;
        return PaneSize{};
    }
    return size;
}

// A tmux server of the run's own with one pane, in which each dialog runs in its turn.
class MonkeyPane {
public:
    MonkeyPane(std::string dir, PaneSize size)
        : dir_(std::move(dir)), socket_(dir_ + "/tmux.socket"), size_(size) {}
    ~MonkeyPane() { Tmux({"kill-server"}); }
    MonkeyPane(const MonkeyPane&) = delete;
    MonkeyPane& operator=(const MonkeyPane&) = delete;

    // Runs the command in the pane, in place of what ran there.
    bool Run(const std::string& command) {
        if (!started_) {
            started_ = Tmux({"new-session", "-d", "-x", std::to_string(size_.width), "-y",
                             std::to_string(size_.height), "-s", "monkey", command});
            return started_;
        }
        return Tmux({"respawn-pane", "-k", "-t", "monkey", command});
    }
    bool Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"send-keys", "-t", "monkey"};
        args.insert(args.end(), keys.begin(), keys.end());
        return Tmux(args);
    }
    bool Literal(const std::string& text) {
        return Tmux({"send-keys", "-t", "monkey", "-l", "--", text});
    }
    bool Paste(const std::string& text) {
        WriteFileBytes(dir_ + "/paste", text);
        return Tmux({"load-buffer", dir_ + "/paste"}) && Tmux({"paste-buffer", "-t", "monkey"});
    }
    // A press and a release of the main button at (x, y), as a terminal reports them
    // (the form of the terminal description's mouse key; x and y below 95).
    bool Click(int x, int y) {
        std::vector<std::string> bytes = {"send-keys", "-t", "monkey", "-H"};
        for (const int button : {0, 3}) {
            for (const int byte : {0x1b, int{'['}, int{'M'}, 32 + button, 33 + x, 33 + y}) {
                bytes.push_back(Hex(byte));
            }
        }
        return Tmux(bytes);
    }
    bool Resize(int width, int height) {
        return Tmux({"resize-window", "-t", "monkey", "-x", std::to_string(width), "-y",
                     std::to_string(height)});
    }
    std::string Screen() {
        const ProgramResult shown =
            RunProgram("tmux", {"-S", socket_, "capture-pane", "-p", "-t", "monkey"});
        return shown.out;
    }
    // The screen with the escape sequences of its looks, so that a change of a look alone
    // (a cell's edit underline going away) shows too.
    std::string ScreenWithLooks() {
        const ProgramResult shown =
            RunProgram("tmux", {"-S", socket_, "capture-pane", "-p", "-e", "-t", "monkey"});
        return shown.out;
    }

private:
    bool Tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"-S", socket_, "-f", "/dev/null"});
        return RunProgram("tmux", args).exitCode == 0;
    }

    std::string dir_;
    std::string socket_;
    PaneSize size_;
    bool started_ = false;
};

// One random input; returns the events it sent.
std::size_t SendRandomInput(MonkeyRun& monkey, MonkeyPane& pane) {
    const std::size_t choice = monkey.Below(100);
    if (choice < 55) {
        std::vector<std::string> keys;
        const int count = monkey.Between(1, 6);
        keys.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            keys.push_back(monkey.Chance(0.04) ? monkey.Pick(EndingKeys) : monkey.Pick(Keys));
        }
        pane.Keys(keys);
        return keys.size();
    }
    if (choice < 75) {
        pane.Literal(WithoutWithheld(monkey.Text(300)));
        return 1;
    }
    if (choice < 80) {
        pane.Paste(WithoutWithheld(monkey.Text(100000)));
        return 1;
    }
    if (choice < 95) {
        pane.Click(monkey.Between(0, 94), monkey.Between(0, 40));
        return 1;
    }
    if (monkey.Chance(0.7)) {
        pane.Resize(monkey.Between(100, 150), monkey.Between(24, 45));
    } else {
        pane.Resize(monkey.Between(20, 160), monkey.Between(5, 50));
    }
    return 1;
}

// Waits until the run has ended or its screen has not changed for half a second; false
// when neither came by the deadline.
bool SettlesOrEnds(MonkeyPane& pane, const std::string& code, Clock::time_point deadline) {
    std::string last = pane.ScreenWithLooks();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
        if (Exists(code)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string now = pane.ScreenWithLooks();
        if (now != last) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= std::chrono::milliseconds(500)) {
            return true;
        }
    }
    return false;
}

TEST(TerminalMonkey, DialogsEndWellAndTheStoreStaysSound) {
    if (RunProgram("tmux", {"-V"}).exitCode != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    MonkeyRun monkey;
    TempStore scratch;
    const std::string& dir = scratch.dir();
    const std::string store = dir + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    const PaneSize home = HomeSize();
    MonkeyPane pane(dir, home);

    int dialogs = 0;
    std::size_t stored = 0;
    auto longestAnswer = Clock::duration::zero();
    while (monkey.TimeLeft() && !HasFailure()) {
        const TerminalDialog& dialog = monkey.Pick(Dialogs);
        const MonkeyStoreOutcome before(store, dialog.stores);
        const std::string code = dir + "/code";
        std::remove(code.c_str());
        std::string command =
            "cd " + ShellQuoted(dir) +
            " && env -u TOLVEX_STORE -u TOLVEX_LOCALE TOLVEX_PRINT_DIR=" + ShellQuoted(dir) + " " +
            ShellQuoted(TOLVEX_HOST_PROGRAM) + " --store " + ShellQuoted(store) + " open";
        for (const std::string& arg : dialog.args) {
            command += " " + ShellQuoted(arg);
        }
        command += " --screen terminal; echo $? > " + ShellQuoted(code) + "; sleep 600";
        ASSERT_TRUE(pane.Run(command));
        ++dialogs;
        const std::string what = "dialog " + std::to_string(dialogs) + " '" + dialog.args.front() +
                                 "' (seed " + std::to_string(monkey.Seed()) + ")";

        // The storm, once the dialog shows: until it ends, its turn is over, or the run's
        // time is up.
        const auto shown = Clock::now() + std::chrono::seconds(10);
        while (!Exists(code) && Clock::now() < shown &&
               pane.Screen().find_first_not_of(" \n") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto turnEnd = Clock::now() + std::chrono::milliseconds(monkey.Between(500, 8000));
        while (!Exists(code) && Clock::now() < turnEnd && monkey.TimeLeft()) {
            monkey.Count(SendRandomInput(monkey, pane));
        }
        // Then the pane takes its first size again (so that the Escapes meet the screen
        // the run is about), the program works off the input the storm
        // left (the screen settles), and Escape is pressed until the run ends: a cell's
        // edit, a message box, the dialogs. Each Escape must be answered within the deadline
        // (a second in a plain build): the screen changes, or the run ends.
        pane.Resize(home.width, home.height);
        const auto stormEnd = Clock::now();
        ASSERT_TRUE(SettlesOrEnds(pane, code, stormEnd + std::chrono::seconds(30)))
            << what << " did not settle in 30 s after its storm\n"
            << pane.Screen();
        while (!Exists(code) && Clock::now() < stormEnd + std::chrono::seconds(30)) {
            const std::string before = pane.ScreenWithLooks();
            const auto sent = Clock::now();
            pane.Keys({"Escape"});
            bool answered = false;
            while (!answered && Clock::now() < sent + AnswerDeadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                answered = Exists(code) || pane.ScreenWithLooks() != before;
            }
            ASSERT_TRUE(answered) << what << " did not answer Escape within "
                                  << AnswerDeadline.count() << " s\n"
                                  << pane.Screen();
            longestAnswer = std::max(longestAnswer, Clock::now() - sent);
        }
        ASSERT_TRUE(Exists(code)) << what << " did not end in 30 s of Escapes\n" << pane.Screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ReadFileBytes(code), "0\n") << what << " did not end well\n" << pane.Screen();
        stored += before.Check("after " + what);
    }
    const ProgramResult check = RunHostProgram({"--store", store, "store", "check"});
    EXPECT_EQ(check.exitCode, 0) << "at the end: the store is not sound: " << check.err;
    std::cout << "terminal monkey: " << monkey.Events() << " events into " << dialogs
              << " dialogs in " << monkey.Duration().count() << " s, " << stored
              << " tables stored; the slowest answer to an Escape took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(longestAnswer).count()
              << " ms" << std::endl;
}

} // namespace
