// SPDX-License-Identifier: MIT
// The ncurses screen on a pseudo-terminal: what it writes, the keys, clicks and size
// changes it reads, and the terminal given back as it was on every way out (normal end,
// exception, exit, an uncaught exception, SIGINT, SIGTERM, SIGHUP, the terminal closing)
// and on Ctrl+Z, with the screen taken back after SIGCONT.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/terminal/terminal_screen.h"

namespace {

constexpr const char* EnterAlternateScreen = "\033[?1049h";
constexpr const char* LeaveAlternateScreen = "\033[?1049l";

// A pseudo-terminal: the master side for the test, the other side for the program.
class PseudoTerminal {
public:
    PseudoTerminal(int columns, int lines) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        slavePath_ = ptsname(master_);
        // The test keeps the other side open too, to read its settings afterwards.
        slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
        Resize(columns, lines);
        tcgetattr(slave_, &initial_);
    }
    ~PseudoTerminal() {
        CloseMaster();
        if (slave_ >= 0) {
            close(slave_);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    const std::string& Output() const { return output_; }
    const termios& Initial() const { return initial_; }
    termios Settings() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now;
    }

    void Resize(int columns, int lines) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(lines);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    void Write(const std::string& bytes) {
        if (master_ >= 0) {
            [[maybe_unused]] const ssize_t written = write(master_, bytes.data(), bytes.size());
        }
        Pause(60);
    }
    // Reads what the program writes for a while.
    void Pause(int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            ReadSome(10);
        }
    }
    // Reads until the output holds `text` (after `from`); false after five seconds.
    bool WaitFor(const std::string& text, std::size_t from = 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output_.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            ReadSome(10);
        }
        return true;
    }
    void ReadSome(int milliseconds) {
        if (master_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        pollfd poll_fd{master_, POLLIN, 0};
        if (poll(&poll_fd, 1, milliseconds) <= 0 || (poll_fd.revents & POLLIN) == 0) {
            return;
        }
        char bytes[4096];
        const ssize_t got = read(master_, bytes, sizeof bytes);
        if (got > 0) {
            output_.append(bytes, static_cast<std::size_t>(got));
        }
    }
    // In the program's process: the test's own ends of the pseudo-terminal are closed, so
    // that closing the master in the test hangs the terminal up.
    void CloseTestEnds() {
        close(master_);
        close(slave_);
    }
    void CloseMaster() {
        if (master_ >= 0) {
            close(master_);
            master_ = -1;
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string output_;
    termios initial_{};
};

// Runs `program` in a child process whose controlling terminal, standard input and
// standard output are the pseudo-terminal, while `drive` plays the user; returns the
// child's wait status. A child still running after ten seconds is killed.
int RunOnTerminal(PseudoTerminal& terminal, const std::function<int()>& program,
                  const std::function<void(PseudoTerminal&)>& drive = {}) {
    const pid_t child = fork();
    if (child == 0) {
        terminal.CloseTestEnds();
        setsid();
        const int fd = open(terminal.SlavePath().c_str(), O_RDWR);
        dup2(fd, STDIN_FILENO);
        dup2(fd, STDOUT_FILENO);
        setenv("TERM", "xterm", 1);
        // Nothing may leave the child but its end: an exception that escapes the program
        // ends it through std::terminate rather than in the test runner's hands.
        const auto run = [&program]() noexcept { return program(); };
        _exit(run());
    }
    if (drive) {
        drive(terminal);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        terminal.ReadSome(10);
    }
    terminal.Pause(50);
    return status;
}

// The settings a program changes when it takes a terminal over.
bool SameSettings(const termios& a, const termios& b) {
    constexpr tcflag_t local = ICANON | ECHO | ISIG | IEXTEN;
    constexpr tcflag_t input = ICRNL | IXON;
    return (a.c_lflag & local) == (b.c_lflag & local) &&
           (a.c_iflag & input) == (b.c_iflag & input) && (a.c_oflag & OPOST) == (b.c_oflag & OPOST);
}

// A screen that shows a line of text and waits for the test's signal to go on.
void ShowSomething(CTerminalScreen& screen) {
    const CCellSize size = screen.GetSize();
    CCellBuffer buffer(size.width, size.height);
    buffer.PutText(0, 0, "Gr\u00F6\u00DFe 1\u202F000,5 \u4E2D", CCellLook{});
    screen.Present(buffer);
}

// ---- ways out ----

struct WayOutCase {
    const char* name;
    friend void PrintTo(const WayOutCase& c, std::ostream* out) { *out << c.name; }
    std::function<int()> program;
    bool signalled;
    int code; // the exit code, or the signal
};

class TerminalWayOut : public ::testing::TestWithParam<WayOutCase> {};

TEST_P(TerminalWayOut, GivesTheTerminalBack) {
    PseudoTerminal terminal(100, 30);
    const int status = RunOnTerminal(terminal, GetParam().program);
    if (GetParam().signalled) {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), GetParam().code);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), GetParam().code);
    }
    const std::string& output = terminal.Output();
    const std::size_t entered = output.find(EnterAlternateScreen);
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(output.find(LeaveAlternateScreen, entered), std::string::npos);
    EXPECT_TRUE(SameSettings(terminal.Settings(), terminal.Initial()));
}

int EndNormally() {
    CTerminalScreen screen;
    ShowSomething(screen);
    return 0;
}

int ThrowAndCatch() {
    try {
        CTerminalScreen screen;
        ShowSomething(screen);
        throw std::runtime_error("failed while the dialog was open");
    } catch (const std::runtime_error&) {
        return 3;
    }
}

int ExitWhileShown() {
    static CTerminalScreen* screen = new CTerminalScreen;
    ShowSomething(*screen);
    std::exit(4);
}

// What the runtime does with an exception nobody catches: std::terminate, with no
// destructor run.
int EndUncaught() {
    CTerminalScreen screen;
    ShowSomething(screen);
    std::terminate();
}

std::function<int()> RaiseWhileShown(int signal) {
    return [signal] {
        CTerminalScreen screen;
        ShowSomething(screen);
        raise(signal);
        return 0;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Screen, TerminalWayOut,
    ::testing::Values(WayOutCase{"NormalEnd", EndNormally, false, 0},
                      WayOutCase{"Exception", ThrowAndCatch, false, 3},
                      WayOutCase{"Exit", ExitWhileShown, false, 4},
                      WayOutCase{"UncaughtException", EndUncaught, true, SIGABRT},
                      WayOutCase{"Interrupt", RaiseWhileShown(SIGINT), true, SIGINT},
                      WayOutCase{"Terminate", RaiseWhileShown(SIGTERM), true, SIGTERM},
                      WayOutCase{"HangUp", RaiseWhileShown(SIGHUP), true, SIGHUP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalScreen, WritesUtf8Text) {
    PseudoTerminal terminal(100, 30);
    const int status = RunOnTerminal(terminal, EndNormally);
    ASSERT_TRUE(WIFEXITED(status));
    for (const char* text : {"Gr\u00F6\u00DFe", "1\u202F000,5", "\u4E2D"}) {
        EXPECT_NE(terminal.Output().find(text), std::string::npos) << text;
    }
}

TEST(TerminalScreen, RefusesWhatIsNoTerminal) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_FALSE(TerminalIsInteractive(pipeFds[0], pipeFds[1]));
    EXPECT_THROW(CTerminalScreen(pipeFds[0], pipeFds[1]), std::runtime_error);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

// Ctrl+Z under a shell: the program stops with the terminal given back, and when the
// shell continues it, it takes the screen back and is told to redraw. The test's child
// plays the shell: the program runs in a process group of its own in the foreground.
int StopAndContinueUnderAShell() {
    int ready[2];
    if (pipe(ready) != 0) {
        return 20;
    }
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        char go = 0;
        if (read(ready[0], &go, 1) != 1) {
            _exit(21);
        }
        bool redrawn = false;
        {
            CTerminalScreen screen;
            ShowSomething(screen);
            raise(SIGTSTP);
            redrawn = screen.ReadEvent().kind == TerminalEventKind::Redraw;
            ShowSomething(screen);
        }
        _exit(redrawn ? 0 : 22);
    }
    setpgid(program, program);
    tcsetpgrp(STDIN_FILENO, program);
    if (write(ready[1], "x", 1) != 1) {
        return 23;
    }
    int status = 0;
    waitpid(program, &status, WUNTRACED);
    if (!WIFSTOPPED(status)) {
        return 24;
    }
    termios whileStopped{};
    tcgetattr(STDIN_FILENO, &whileStopped);
    const bool givenBack =
        (whileStopped.c_lflag & ICANON) != 0 && (whileStopped.c_lflag & ECHO) != 0;
    kill(program, SIGCONT);
    waitpid(program, &status, 0);
    if (!WIFEXITED(status)) {
        return 25;
    }
    if (WEXITSTATUS(status) != 0) {
        return WEXITSTATUS(status);
    }
    return givenBack ? 0 : 26;
}

TEST(TerminalScreen, StopGivesTheTerminalBackAndContinueRedraws) {
    PseudoTerminal terminal(100, 30);
    const int status = RunOnTerminal(terminal, StopAndContinueUnderAShell);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string& output = terminal.Output();
    const std::size_t entered = output.find(EnterAlternateScreen);
    ASSERT_NE(entered, std::string::npos);
    const std::size_t left = output.find(LeaveAlternateScreen, entered);
    ASSERT_NE(left, std::string::npos);
    const std::size_t back = output.find(EnterAlternateScreen, left);
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(output.find("Gr\u00F6\u00DFe", back), std::string::npos);
    EXPECT_TRUE(SameSettings(terminal.Settings(), terminal.Initial()));
}

// ---- input ----

std::string Describe(const CTerminalEvent& event) {
    switch (event.kind) {
    case TerminalEventKind::Click:
        return "click " + std::to_string(event.x) + " " + std::to_string(event.y);
    case TerminalEventKind::Resize:
        return "resize";
    case TerminalEventKind::Redraw:
        return "redraw";
    case TerminalEventKind::EndOfInput:
        return "end";
    case TerminalEventKind::Idle:
        return "idle";
    case TerminalEventKind::Key:
        break;
    }
    switch (event.key) {
    case TerminalKey::Character:
        return "typed " + event.text;
    case TerminalKey::Tab:
        return "tab";
    case TerminalKey::BackTab:
        return "backtab";
    case TerminalKey::Enter:
        return "enter";
    case TerminalKey::Escape:
        return "escape";
    case TerminalKey::Backspace:
        return "backspace";
    case TerminalKey::Delete:
        return "delete";
    case TerminalKey::Left:
        return "left";
    case TerminalKey::Right:
        return "right";
    case TerminalKey::Up:
        return "up";
    case TerminalKey::Down:
        return "down";
    case TerminalKey::Home:
        return "home";
    case TerminalKey::End:
        return "end-key";
    case TerminalKey::PageUp:
        return "pageup";
    case TerminalKey::PageDown:
        return "pagedown";
    case TerminalKey::AltUp:
        return "alt-up";
    case TerminalKey::AltDown:
        return "alt-down";
    case TerminalKey::F2:
        return "f2";
    case TerminalKey::None:
        break;
    }
    return "none";
}

// Reads events and writes what each was to `report`, one a line, until "q" is typed or
// the input ends; a size change is written with the new size; pauses are left out.
std::function<int()> ReportEvents(int report) {
    return [report] {
        CTerminalScreen screen;
        ShowSomething(screen);
        for (;;) {
            const CTerminalEvent event = screen.ReadEvent();
            if (event.kind == TerminalEventKind::Idle) {
                continue; // a tenth of a second without input
            }
            std::string line = Describe(event);
            if (event.kind == TerminalEventKind::Resize) {
                line += " " + std::to_string(screen.GetSize().width) + "x" +
                        std::to_string(screen.GetSize().height);
            }
            line += "\n";
            if (write(report, line.data(), line.size()) < 0) {
                return 1;
            }
            if (event.kind == TerminalEventKind::EndOfInput || line == "typed q\n") {
                return 0;
            }
        }
    };
}

std::string ReadAll(int fd) {
    std::string text;
    char bytes[1024];
    for (ssize_t got; (got = read(fd, bytes, sizeof bytes)) > 0;) {
        text.append(bytes, static_cast<std::size_t>(got));
    }
    return text;
}

// Alt with a key comes as Escape and the key at once; it is no Escape (which would cancel
// the dialog) and types or edits nothing. Escape alone, or before a click, stays Escape;
// Alt with an arrow is the spin key it is.
struct ChordCase {
    const char* name;
    friend void PrintTo(const ChordCase& c, std::ostream* out) { *out << c.name; }
    std::string bytes;
    std::string events;
};

class TerminalChords : public ::testing::TestWithParam<ChordCase> {};

TEST_P(TerminalChords, AltWithAKeyIsNoEscape) {
    const ChordCase& c = GetParam();
    PseudoTerminal terminal(100, 30);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const int status = RunOnTerminal(terminal, ReportEvents(report[1]), [&c](PseudoTerminal& t) {
        ASSERT_TRUE(t.WaitFor(EnterAlternateScreen));
        t.Write(c.bytes);
        t.Write("q");
    });
    close(report[1]);
    const std::string events = ReadAll(report[0]);
    close(report[0]);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(events, c.events + "typed q\n");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalChords,
    ::testing::Values(ChordCase{"AltX", "\033x", ""}, ChordCase{"AltEnter", "\033\r", ""},
                      ChordCase{"AltTab", "\033\t", ""}, ChordCase{"AltBackspace", "\033\177", ""},
                      ChordCase{"AltAccented", "\033\u00E9", ""},
                      ChordCase{"EscapeAlone", "\033", "escape\n"},
                      ChordCase{"EscapeThenUp", "\033\033OA", "alt-up\n"},
                      ChordCase{"AltDelete", "\033\033[3~", ""},
                      ChordCase{"EscapeBeforeAClick", "\033\033[<0;4;3M\033[<0;4;3m",
                                "escape\nclick 3 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalScreen, ReadsKeysClicksAndSizeChanges) {
    PseudoTerminal terminal(100, 30);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const int status = RunOnTerminal(terminal, ReportEvents(report[1]), [](PseudoTerminal& t) {
        ASSERT_TRUE(t.WaitFor(EnterAlternateScreen));
        // Cursor keys come in the keypad form of the terminal's description and in the
        // plain form of terminals that ignore it.
        for (const char* keys :
             {"\t",      "\033[Z",  "\r",        "\033",      "\177",         "\033[3~",
              "\033OD",  "\033[C",  "\033[A",    "\033[B",    "\033OH",       "\033[4~",
              "\033[5~", "\033[6~", "\033[1;3A", "\033[1;3B", "\033\033[A",   "\033OQ",
              "x",       "\u00E9",  "\u4E2D",    "\014",      "\033[<0;4;3M", "\033[<0;4;3m"}) {
            t.Write(keys);
        }
        t.Resize(90, 25);
        t.Pause(200);
        t.Write("q");
    });
    close(report[1]);
    const std::string events = ReadAll(report[0]);
    close(report[0]);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(events, "tab\nbacktab\nenter\nescape\nbackspace\ndelete\nleft\nright\nup\ndown\n"
                      "home\nend-key\npageup\npagedown\nalt-up\nalt-down\nalt-up\nf2\ntyped x\n"
                      "typed \u00E9\ntyped \u4E2D\nredraw\nclick 3 2\nresize 90x25\ntyped q\n");
}

TEST(TerminalScreen, InputEndsWhenTheTerminalGoesAwayUnderNohup) {
    PseudoTerminal terminal(100, 30);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const int reporter = report[1];
    const int status = RunOnTerminal(
        terminal,
        [reporter] {
            signal(SIGHUP, SIG_IGN); // as nohup starts a program
            return ReportEvents(reporter)();
        },
        [](PseudoTerminal& t) {
            ASSERT_TRUE(t.WaitFor(EnterAlternateScreen));
            t.Write("a");
            t.CloseMaster();
        });
    close(report[1]);
    const std::string events = ReadAll(report[0]);
    close(report[0]);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(events, "typed a\nend\n");
}

TEST(TerminalScreen, ClosingTheTerminalEndsTheProgramWithSigHup) {
    PseudoTerminal terminal(100, 30);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const int status = RunOnTerminal(terminal, ReportEvents(report[1]), [](PseudoTerminal& t) {
        ASSERT_TRUE(t.WaitFor(EnterAlternateScreen));
        t.CloseMaster();
    });
    close(report[1]);
    close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

} // namespace
