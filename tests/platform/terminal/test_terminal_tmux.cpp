// SPDX-License-Identifier: MIT
// The terminal from end to end: tolvex-host opens the design pressure dialog of V-101
// in a real terminal (a tmux pane) and a user types into it. What the user did must be
// in the store afterwards, or nothing at all when the user gave up, and the terminal must
// be left as it was in every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_store.h>

namespace {

// Runs a program with an argument vector; its standard output, or nothing when it
// could not run or failed.
std::optional<std::string> RunTool(const std::vector<std::string>& args) {
    const ProgramResult result = RunProgram(args.front(), {args.begin() + 1, args.end()});
    if (result.exitCode != 0) {
        return std::nullopt;
    }
    return result.out;
}

bool HaveTmux() {
    return RunTool({"tmux", "-V"}).has_value();
}

// A text quoted for the shell that tmux runs a pane's command with.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A tmux server of the test's own with one pane running a command, of 110 by 30 cells
// unless told.
class TmuxPane {
public:
    TmuxPane(const std::string& dir, const std::string& command, int width = 110, int height = 30)
        : dir_(dir), socket_(dir + "/tmux.socket") {
        started_ =
            RunTool({"tmux", "-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x",
                     std::to_string(width), "-y", std::to_string(height), "-s", "tolvex", command})
                .has_value();
    }
    ~TmuxPane() { RunTool({"tmux", "-S", socket_, "kill-server"}); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool Started() const { return started_; }
    // Keys by tmux's names ("BTab", "Down", "Enter") or as literal characters; each waits
    // a moment, so that an Escape is not read as the start of the next key's sequence.
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            RunTool({"tmux", "-S", socket_, "send-keys", "-t", "tolvex", key});
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        }
    }
    // Pastes the text as a terminal pastes it: all of it at once, as fast as the program
    // reads it.
    void Paste(const std::string& text) {
        const std::string file = dir_ + "/paste";
        WriteFileBytes(file, text);
        RunTool({"tmux", "-S", socket_, "load-buffer", file});
        RunTool({"tmux", "-S", socket_, "paste-buffer", "-t", "tolvex"});
    }
    // The terminal takes a new size, as when its window is resized.
    void Resize(int width, int height) {
        RunTool({"tmux", "-S", socket_, "resize-window", "-t", "tolvex", "-x",
                 std::to_string(width), "-y", std::to_string(height)});
    }
    std::string Screen() {
        return RunTool({"tmux", "-S", socket_, "capture-pane", "-p", "-t", "tolvex"}).value_or("");
    }
    // The screen with the escape sequences of its looks (colours, reverse, dim).
    std::string ScreenWithLooks() {
        return RunTool({"tmux", "-S", socket_, "capture-pane", "-p", "-e", "-t", "tolvex"})
            .value_or("");
    }
    // Waits until the pane shows the text (`shown`) or no longer shows it.
    bool WaitFor(const std::string& text, bool shown = true,
                 std::chrono::seconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if ((Screen().find(text) != std::string::npos) == shown) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string dir_;
    std::string socket_;
    bool started_ = false;
};

// One user's session with the dialog: the keys, each with the screen text to wait for
// before it is pressed, and what must be stored afterwards.
struct SessionStep {
    std::string waitFor; // empty: press at once
    std::vector<std::string> keys;
    std::optional<std::pair<int, int>> resize =
        std::nullopt; // the terminal's size, before the keys
};

struct SessionCase {
    const char* name;
    friend void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }
    std::vector<SessionStep> steps;
    std::string exitCode;                 // as the shell saw it
    std::vector<std::string> storedLines; // lines `store show --format tsv` must have; none:
                                          // the store is as before
    int width = 110;                      // the terminal's size at the start
    int height = 30;
    std::string firstScreen = "Design Pressure Specifications"; // shown before the first step
};

class TerminalEndToEnd : public ::testing::TestWithParam<SessionCase> {};

TEST_P(TerminalEndToEnd, StoresWhatTheUserDidAndLeavesTheTerminalClean) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const SessionCase& c = GetParam();
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    const ProgramResult before =
        RunHostProgram({"--store", store, "store", "show", "V-101", "--format", "tsv"});
    ASSERT_EQ(before.exitCode, 0);

    // The pane's shell records the terminal's settings before and after the run, and the
    // run's exit code, then keeps the pane open for the test to look at. It outlives a
    // Ctrl+C by a trap of its own, which the run does not inherit.
    const std::string& dir = scratch.dir();
    const std::string command = "trap : INT; stty -g > " + Quoted(dir + "/before") +
                                "; env -u TOLVEX_STORE -u TOLVEX_LOCALE " + "-u TOLVEX_PRINT_DIR " +
                                Quoted(TOLVEX_HOST_PROGRAM) + " --store " + Quoted(store) +
                                " open pressure --object V-101; echo $? > " +
                                Quoted(dir + "/code") + "; stty -g > " + Quoted(dir + "/after") +
                                "; echo run-ended; sleep 60";
    TmuxPane pane(dir, command, c.width, c.height);
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor(c.firstScreen)) << pane.Screen();
    for (const SessionStep& step : c.steps) {
        if (!step.waitFor.empty()) {
            ASSERT_TRUE(pane.WaitFor(step.waitFor)) << step.waitFor << "\n" << pane.Screen();
        }
        if (step.resize) {
            pane.Resize(step.resize->first, step.resize->second);
        }
        pane.Keys(step.keys);
    }
    ASSERT_TRUE(pane.WaitFor("run-ended")) << pane.Screen();

    EXPECT_EQ(ReadFileBytes(dir + "/code"), c.exitCode + "\n");
    EXPECT_EQ(ReadFileBytes(dir + "/after"), ReadFileBytes(dir + "/before"));
    // The dialog has gone with the alternate screen: the shell's own lines show again.
    EXPECT_EQ(pane.Screen().find("Design Pressure Specifications"), std::string::npos);

    const ProgramResult after =
        RunHostProgram({"--store", store, "store", "show", "V-101", "--format", "tsv"});
    ASSERT_EQ(after.exitCode, 0);
    if (c.storedLines.empty()) {
        EXPECT_EQ(after.out, before.out);
    }
    for (const std::string& line : c.storedLines) {
        EXPECT_NE(after.out.find(line + "\n"), std::string::npos) << line << "\n" << after.out;
    }
}

const std::string Warning = "Value entered is not a valid number.";

INSTANTIATE_TEST_SUITE_P(
    Tmux, TerminalEndToEnd,
    ::testing::Values(
        // The grid is the stop before OK: Shift+Tab reaches it, its first editable cell
        // (range 1's upper limit) is current; two rows down and one left is range 3's
        // lower limit.
        SessionCase{"NewLowerLimitThenOk",
                    {{"", {"BTab", "Down", "Down", "Left", "1", "6", "0"}},
                     {"160", {"Enter", "Tab", "Enter"}}},
                    "0",
                    {"DESIGN PRESSURE LOWER LIMIT RANGE 3\t160\t\town",
                     "DESIGN PRESSURE UPPER LIMIT RANGE 2\t160\t\town"}},
        SessionCase{"LettersShowTheWarningThenEscape",
                    {{"", {"BTab", "Right", "a", "b", "c", "Enter"}},
                     {Warning, {"Escape"}},
                     {"abc", {"Escape"}},
                     {"", {"Escape"}}},
                    "0",
                    {}},
        // Ctrl+S (a save key by habit) is no flow control that freezes the screen: what is
        // typed after it shows, and OK stores it.
        SessionCase{"CtrlSDoesNotFreezeTheScreen",
                    {{"", {"BTab", "Down", "Down", "Left", "C-s", "1", "6", "0"}},
                     {"160", {"C-q", "Enter", "Tab", "Enter"}}},
                    "0",
                    {"DESIGN PRESSURE LOWER LIMIT RANGE 3\t160\t\town"}},
        // On a terminal of 80 by 24 the dialog shows the part around the focus: every cell
        // that can be current is reached with the arrows and edited (each entry shows as it
        // is typed), and OK stores them all. A limit's neighbour follows it.
        SessionCase{"EveryCellOnEightyByTwentyFour",
                    {{"Range 5", {"BTab", "70"}},
                     {"70", {"Enter", "Right", "1.11"}},
                     {"1.11", {"Enter", "Right", "6.21"}},
                     {"6.21", {"Enter", "Down", "7.22"}},
                     {"7.22", {"Enter", "Left", "2.12"}},
                     {"2.12", {"Enter", "Left", "140"}},
                     {"140", {"Enter", "Left", "71"}},
                     {"71", {"Enter", "Down", "141"}},
                     {"141", {"Enter", "Right", "240"}},
                     {"240", {"Enter", "Right", "3.13"}},
                     {"3.13", {"Enter", "Right", "8.23"}},
                     {"8.23", {"Enter", "Down", "9.24"}},
                     {"9.24", {"Enter", "Left", "4.14"}},
                     {"4.14", {"Enter", "Left", "390"}},
                     {"390", {"Enter", "Left", "241"}},
                     {"241", {"Enter", "Down", "391"}},
                     {"391", {"Enter", "Right", "5.15"}},
                     {"5.15", {"Enter", "Right", "6.25"}},
                     {"6.25", {"Enter", "Tab", "Enter"}}},
                    "0",
                    {"DESIGN PRESSURE UPPER LIMIT RANGE 1\t71\t\town",
                     "DESIGN PRESSURE LOWER LIMIT RANGE 2\t71\t\town",
                     "DESIGN PRESSURE UPPER LIMIT RANGE 2\t141\t\town",
                     "DESIGN PRESSURE LOWER LIMIT RANGE 3\t141\t\town",
                     "DESIGN PRESSURE UPPER LIMIT RANGE 3\t241\t\town",
                     "DESIGN PRESSURE LOWER LIMIT RANGE 4\t241\t\town",
                     "DESIGN PRESSURE UPPER LIMIT RANGE 4\t391\t\town",
                     "DESIGN PRESSURE LOWER LIMIT RANGE 5\t391\t\town",
                     "DESIGN PRESSURE PARAMETER A RANGE 1\t1.11\t\town",
                     "DESIGN PRESSURE PARAMETER A RANGE 2\t2.12\t\town",
                     "DESIGN PRESSURE PARAMETER A RANGE 3\t3.13\t\town",
                     "DESIGN PRESSURE PARAMETER A RANGE 4\t4.14\t\town",
                     "DESIGN PRESSURE PARAMETER A RANGE 5\t5.15\t\town",
                     "DESIGN PRESSURE PARAMETER B RANGE 1\t6.21\t\town",
                     "DESIGN PRESSURE PARAMETER B RANGE 2\t7.22\t\town",
                     "DESIGN PRESSURE PARAMETER B RANGE 3\t8.23\t\town",
                     "DESIGN PRESSURE PARAMETER B RANGE 4\t9.24\t\town",
                     "DESIGN PRESSURE PARAMETER B RANGE 5\t6.25\t\town"},
                    80,
                    24},
        // Resized while the dialog is up: below the smallest size it says how to leave,
        // and back on 80 by 24 it is there as it was, to be edited and stored.
        SessionCase{"ResizedWhileOpen",
                    {{"Range 5", {}, {{40, 12}}},
                     {"press Escape to leave", {}, {{80, 24}}},
                     {"Range 5", {"BTab", "Down", "Down", "Left", "1", "6", "0"}},
                     {"160", {"Enter", "Tab", "Enter"}}},
                    "0",
                    {"DESIGN PRESSURE LOWER LIMIT RANGE 3\t160\t\town"}},
        // On 40 by 12 one line, whole, says how to leave, and Escape leaves: nothing is stored.
        SessionCase{"BelowTheSmallestSizeEscapeLeaves",
                    {{"Needs 44x14: press Escape to leave", {"Escape"}}},
                    "0",
                    {},
                    40,
                    12,
                    "press Escape to leave"},
        // Ctrl+C ends the program by SIGINT in the middle of an edit: nothing is stored.
        SessionCase{"InterruptedWhileEditing",
                    {{"", {"BTab", "Down", "Down", "Left", "1", "6", "0"}}, {"160", {"C-c"}}},
                    "130",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A paste of 100 000 characters into a cell: all of it arrives, in a time that grows with
// its length (it took minutes when each key's work grew with the entry), and OK stores it
// as it was pasted. The entry is a number only when every one of its zeros is there.
TEST(TerminalLongPaste, ArrivesWholeAndIsStored) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    const std::string& dir = scratch.dir();
    TmuxPane pane(dir, "env -u TOLVEX_STORE " + Quoted(TOLVEX_HOST_PROGRAM) + " --store " +
                           Quoted(store) + " open pressure --object V-101; echo $? > " +
                           Quoted(dir + "/code") + "; echo run-ended; sleep 60");
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor("Range 5")) << pane.Screen();
    // From range 1's upper limit, where Shift+Tab enters the grid, to its parameter B.
    pane.Keys({"BTab", "Right", "Right"});
    const std::string entry = "1" + std::string(99990, '0') + "e-99990";
    pane.Paste(entry);
    // The end of the entry shows at the caret once all of it is in.
    ASSERT_TRUE(pane.WaitFor("0e-99990", true, std::chrono::seconds(60))) << pane.Screen();
    pane.Keys({"Enter", "Tab", "Enter"});
    ASSERT_TRUE(pane.WaitFor("run-ended")) << pane.Screen();
    EXPECT_EQ(ReadFileBytes(dir + "/code"), "0\n");
    const std::optional<std::string> stored = RunTool(
        {TOLVEX_HOST_PROGRAM, "--store", store, "store", "show", "V-101", "--format", "tsv"});
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("DESIGN PRESSURE PARAMETER B RANGE 1\t" + entry + "\t"),
              std::string::npos)
        << "the stored entry is not the pasted one";
}

// What is written to standard error while the dialog shows (here the store's reason why
// V-101, whose part of the file is damaged, cannot be obtained) does not land across the
// dialog; it is written out, whole and in order, once the terminal is put back, whichever
// way the program ends.
struct HeldErrorCase {
    const char* name;
    friend void PrintTo(const HeldErrorCase& c, std::ostream* out) { *out << c.name; }
    std::vector<std::string> keys; // pressed while the message box shows
    std::string exitCode;
};

class TerminalHeldError : public ::testing::TestWithParam<HeldErrorCase> {};

TEST_P(TerminalHeldError, ShowsAfterTheScreenIsLeft) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const HeldErrorCase& c = GetParam();
    TempStore scratch;
    scratch.AddObject("V-101");
    scratch.SetNumber("V-101", "Number of Design Pressure Ranges", 5);
    scratch.SetText("V-101", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "0.000000");
    KvStore_Close();
    ASSERT_NO_FATAL_FAILURE(DamageStorePages(scratch.path(), "attributes", false));
    const std::string dir = scratch.dir();
    // The pane clears its screen first, so that only what the run leaves shows after it.
    TmuxPane pane(dir, "trap : INT; clear; env -u TOLVEX_STORE " + Quoted(TOLVEX_HOST_PROGRAM) +
                           " --store " + Quoted(scratch.path()) +
                           " open pressure --object V-101; echo $? > " + Quoted(dir + "/code") +
                           "; echo run-ended; sleep 60");
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor("Error obtaining object name")) << pane.Screen();
    // The message box is drawn after the load that wrote the reason.
    const std::string whileShown = pane.Screen();
    EXPECT_EQ(whileShown.find("tolvex store"), std::string::npos) << whileShown;
    EXPECT_EQ(whileShown.find("malformed"), std::string::npos) << whileShown;
    pane.Keys(c.keys);
    ASSERT_TRUE(pane.WaitFor("run-ended")) << pane.Screen();
    EXPECT_EQ(ReadFileBytes(dir + "/code"), c.exitCode + "\n");
    const std::string after = pane.Screen();
    const std::size_t said = after.find("tolvex store: could not read " + scratch.path());
    EXPECT_NE(said, std::string::npos) << after;
    EXPECT_NE(after.find("database disk image is malformed", said), std::string::npos) << after;
    EXPECT_LT(said, after.find("run-ended")) << after;
}

INSTANTIATE_TEST_SUITE_P(Tmux, TerminalHeldError,
                         ::testing::Values(HeldErrorCase{"OkThenEscape", {"Enter", "Escape"}, "0"},
                                           HeldErrorCase{"Interrupted", {"C-c"}, "130"},
                                           HeldErrorCase{"Quit", {"C-\\"}, "131"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a screen's escape sequences set a foreground or background colour (SGR 30-38,
// 40-48, 90-97, 100-107).
bool SetsColours(const std::string& screen) {
    static const std::regex sgr("\x1b\\[([0-9;]*)m");
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), sgr);
         it != std::sregex_iterator(); ++it) {
        std::stringstream parameters((*it)[1].str());
        for (std::string number; std::getline(parameters, number, ';');) {
            const int code = number.empty() ? 0 : std::stoi(number);
            if ((code >= 30 && code <= 48 && code != 39) || (code >= 90 && code <= 107)) {
                return true;
            }
        }
    }
    return false;
}

// NO_COLOR (any text but the empty one) gives the dialog without colours; without it,
// or empty, the inherited values are drawn in their grey.
class NoColor : public ::testing::TestWithParam<const char*> {};

TEST_P(NoColor, DecidesWhetherTheDialogHasColours) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const std::string noColor = GetParam();
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    const std::string setting = noColor == "unset" ? "-u NO_COLOR" : "NO_COLOR=" + Quoted(noColor);
    TmuxPane pane(scratch.dir(), "env " + setting + " TERM=tmux-256color " +
                                     Quoted(TOLVEX_HOST_PROGRAM) + " --store " + Quoted(store) +
                                     " open pressure --object V-101");
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor("Range 5")) << pane.Screen();
    const bool refused = noColor != "unset" && !noColor.empty();
    EXPECT_EQ(SetsColours(pane.ScreenWithLooks()), !refused) << pane.ScreenWithLooks();
    pane.Keys({"Escape"});
}

INSTANTIATE_TEST_SUITE_P(Tmux, NoColor, ::testing::Values("1", "unset", ""), [](const auto& info) {
    const std::string value = info.param;
    return value == "1"    ? std::string("Set")
           : value.empty() ? std::string("Empty")
                           : std::string("Unset");
});

// The SGR parameters in effect where a text first shows on a screen captured with its
// looks (`capture-pane -e`), in the order they were set since the last reset; none when
// the text is not shown.
std::optional<std::vector<int>> LooksAt(const std::string& screen, const std::string& text) {
    std::string shown;
    std::vector<std::vector<int>> looks; // for each byte of `shown`
    std::vector<int> current;
    for (std::size_t i = 0; i < screen.size();) {
        if (screen.compare(i, 2, "\x1b[") == 0) {
            const std::size_t end = screen.find('m', i);
            if (end == std::string::npos) {
                break;
            }
            std::stringstream parameters(screen.substr(i + 2, end - i - 2));
            for (std::string number; std::getline(parameters, number, ';');) {
                const int code = number.empty() ? 0 : std::stoi(number);
                if (code == 0) {
                    current.clear();
                } else {
                    current.push_back(code);
                }
            }
            i = end + 1;
            continue;
        }
        shown += screen[i];
        looks.push_back(current);
        ++i;
    }
    const std::size_t found = shown.find(text);
    if (found == std::string::npos) {
        return std::nullopt;
    }
    return looks[found];
}

bool Has(const std::vector<int>& looks, int code) {
    return std::find(looks.begin(), looks.end(), code) != looks.end();
}

// Without colours, an inherited value (range 3's upper limit, inherited from the plant)
// is told from an own one (range 1's upper limit) by the italics of a text its colour
// alone set apart, or its dimming on a terminal without italics; the own one has neither.
struct NoColorCase {
    const char* name;
    friend void PrintTo(const NoColorCase& c, std::ostream* out) { *out << c.name; }
    std::string term;
    int cue; // the SGR parameter of the inherited value's look
};

class TerminalNoColor : public ::testing::TestWithParam<NoColorCase> {};

TEST_P(TerminalNoColor, InheritedValuesDifferFromOwnOnes) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    TmuxPane pane(scratch.dir(), "env NO_COLOR=1 TERM=" + GetParam().term + " " +
                                     Quoted(TOLVEX_HOST_PROGRAM) + " --store " + Quoted(store) +
                                     " open pressure --object V-101; sleep 60");
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor("Range 5")) << pane.Screen();
    const std::string screen = pane.ScreenWithLooks();
    const std::optional<std::vector<int>> own = LooksAt(screen, "75.000000");
    const std::optional<std::vector<int>> inherited = LooksAt(screen, "250.000000");
    ASSERT_TRUE(own.has_value() && inherited.has_value()) << pane.Screen();
    EXPECT_TRUE(Has(*inherited, GetParam().cue)) << screen;
    EXPECT_FALSE(Has(*own, 2) || Has(*own, 3)) << screen;
    EXPECT_FALSE(SetsColours(screen));
    pane.Keys({"Escape"});
}

INSTANTIATE_TEST_SUITE_P(Tmux, TerminalNoColor,
                         ::testing::Values(NoColorCase{"Italics", "tmux-256color", 3},
                                           NoColorCase{"DimWithoutItalics", "screen", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A message box over the dialog (the grid's warning) carries the dialog's caption on its
// own caption bar, just above its text, on 80 by 24 as on a larger terminal.
class TerminalBoxCaptionInTmux : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TerminalBoxCaptionInTmux, IsTheDialogs) {
    if (!HaveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempStore scratch;
    const std::string store = scratch.dir() + "/plant.db";
    ASSERT_EQ(RunHostProgram({"--store", store, "store", "demo"}).exitCode, 0);
    TmuxPane pane(scratch.dir(),
                  "env -u TOLVEX_STORE " + Quoted(TOLVEX_HOST_PROGRAM) + " --store " +
                      Quoted(store) + " open pressure --object V-101; sleep 60",
                  GetParam().first, GetParam().second);
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitFor("Range 5")) << pane.Screen();
    pane.Keys({"BTab", "a", "b", "c", "Enter"});
    ASSERT_TRUE(pane.WaitFor(Warning)) << pane.Screen();
    std::vector<std::string> lines;
    std::stringstream screen(pane.Screen());
    for (std::string line; std::getline(screen, line);) {
        lines.push_back(line);
    }
    const auto text = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Value entered is not") != std::string::npos;
    });
    ASSERT_NE(text, lines.end());
    ASSERT_NE(text, lines.begin());
    EXPECT_NE((text - 1)->find("Design Pressure Specifications"), std::string::npos)
        << pane.Screen();
    pane.Keys({"Escape", "Escape", "Escape"});
}

INSTANTIATE_TEST_SUITE_P(Tmux, TerminalBoxCaptionInTmux,
                         ::testing::Values(std::make_pair(80, 24), std::make_pair(110, 30)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
