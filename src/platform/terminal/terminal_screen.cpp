// SPDX-License-Identifier: MIT
// The ncurses side of the terminal window system: setting the terminal up and giving it
// back, colours, copying a cell buffer out, and reading keys, clicks and resizes.
#include "platform/terminal/terminal_screen.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <map>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <utility>

#include "platform/terminal/terminal_guard.h"
#include "platform/terminal/terminal_palette.h"
#include "platform/terminal_text/terminal_text.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {

constexpr int PollMilliseconds = 100;
constexpr int EscapeDelayMilliseconds = 25;
constexpr mmask_t MouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON1_CLICKED;
// Key codes of our own for sequences the terminal description may not name.
constexpr int AltUpCode = KEY_MAX + 1;
constexpr int AltDownCode = KEY_MAX + 2;
// What xterm-like terminals and tmux send for Alt+Up and Alt+Down, also as Escape
// followed by an arrow.
constexpr std::pair<const char*, int> AltArrowSequences[] = {
    {"\033[1;3A", AltUpCode},    {"\033[1;3B", AltDownCode}, {"\033\033[A", AltUpCode},
    {"\033\033[B", AltDownCode}, {"\033\033OA", AltUpCode},  {"\033\033OB", AltDownCode},
};
// The cursor keys in the form of a terminal that ignores the keypad mode the terminal
// description asks for.
constexpr std::pair<const char*, int> PlainCursorSequences[] = {
    {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033[H", KEY_HOME}, {"\033[F", KEY_END},  {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},
    {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
    {"\033OH", KEY_HOME}, {"\033OF", KEY_END},
};
// Mouse reports off, in every form a terminal may have been switched to.
constexpr const char* MouseReportsOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

std::string Capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

bool IsUtf8Codeset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Makes the character locale one of UTF-8 for the screen's life and gives the
// previous one back: ncurses writes UTF-8 only under such a locale. The number locale
// is not touched.
class CharacterLocale {
public:
    CharacterLocale() {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        previous_ = current != nullptr ? current : "C";
        std::setlocale(LC_CTYPE, "");
        if (IsUtf8Codeset()) {
            return;
        }
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (std::setlocale(LC_CTYPE, name) != nullptr) {
                return;
            }
        }
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

private:
    std::string previous_;
};

// A file for ncurses on a copy of the descriptor, closed with the object.
class OwnedFile {
public:
    OwnedFile(int fd, const char* mode) {
        const int copy = dup(fd);
        if (copy < 0) {
            throw std::runtime_error("cannot use the terminal: " +
                                     std::string(std::strerror(errno)));
        }
        file_ = fdopen(copy, mode);
        if (file_ == nullptr) {
            close(copy);
            throw std::runtime_error("cannot use the terminal");
        }
    }
    ~OwnedFile() { std::fclose(file_); }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    FILE* Get() const { return file_; }

private:
    FILE* file_ = nullptr;
};

// The ncurses screen, ended and freed with the object.
class CursesScreen {
public:
    CursesScreen(FILE* output, FILE* input) {
        screen_ = newterm(nullptr, output, input);
        if (screen_ == nullptr) {
            throw std::runtime_error("the terminal type is not known (TERM)");
        }
        set_term(screen_);
    }
    ~CursesScreen() {
        set_term(screen_);
        endwin();
        delscreen(screen_);
    }
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

private:
    SCREEN* screen_ = nullptr;
};

wchar_t* ToWide(const std::string& text, wchar_t (&wide)[CCHARW_MAX + 1]) {
    std::size_t count = 0;
    for (const char32_t c : DecodeUtf8(text)) {
        if (count == CCHARW_MAX) {
            break;
        }
        wide[count++] = static_cast<wchar_t>(c);
    }
    if (count == 0) {
        wide[count++] = L' ';
    }
    wide[count] = L'\0';
    return wide;
}

// NO_COLOR set to any text but the empty one asks for a screen without colours: looks
// then show as on a terminal without colours (light on dark in reverse, a text that only
// its colour set apart in italics).
bool ColorRefused() {
    const char* noColor = std::getenv("NO_COLOR");
    return noColor != nullptr && *noColor != '\0';
}

// Ctrl+S and Ctrl+Q reach the dialog as keys instead of being the terminal's flow
// control, which would freeze the screen at a Ctrl+S (pressed by habit to save) until a
// Ctrl+Q nobody knows to press. ncurses keeps the setting as its program mode, so that it
// holds again after a suspension; the guard puts the user's own settings back.
void KeepFlowControlKeys(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return;
    }
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
    if (tcsetattr(fd, TCSANOW, &settings) == 0) {
        def_prog_mode();
    }
}

} // namespace

struct CTerminalScreen::Impl {
    Impl(int inputFd_, int outputFd_)
        : inputFd(inputFd_), guard(outputFd_), input(inputFd_, "r"), output(outputFd_, "w"),
          screen(output.Get(), input.Get()) {
        cbreak();
        KeepFlowControlKeys(inputFd_);
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        meta(stdscr, TRUE);
        set_escdelay(EscapeDelayMilliseconds);
        wtimeout(stdscr, PollMilliseconds);
        for (const auto& [sequence, code] : PlainCursorSequences) {
            if (key_defined(sequence) <= 0) {
                define_key(sequence, code);
            }
        }
        for (const auto& [sequence, code] : AltArrowSequences) {
            define_key(sequence, code);
        }
        mouseinterval(0);
        mouse = mousemask(MouseEvents, nullptr) != 0;
        if (has_colors() && !ColorRefused()) {
            start_color();
            colors = COLORS;
        }
        italics = !Capability("sitm").empty();
        curs_set(0);
        std::string restore =
            Capability("rmcup") + Capability("cnorm") + Capability("sgr0") + Capability("rmkx");
        if (mouse) {
            restore += MouseReportsOff;
        }
        guard.SetRestoreSequence(restore);
        guard.HoldStandardError();
    }

    // Takes the screen back after the program was stopped: ncurses goes back to its own
    // terminal mode, keys and mouse reports, and draws everything anew.
    void Resume() {
        endwin();
        wrefresh(stdscr);
        keypad(stdscr, TRUE);
        mousemask(MouseEvents, nullptr);
        clearok(curscr, TRUE);
        guard.HoldStandardError();
    }

    // After an Escape: whether a character followed it at once, as a terminal sends Alt
    // with a key (Alt+X as Escape and "x", Alt+Delete as Escape and Delete); that key is
    // then taken with it, so that a chord nobody asked for neither cancels the dialog nor
    // edits. A click or a size change that followed is put back: it is no key.
    bool TakeChordAfterEscape() {
        wtimeout(stdscr, 0);
        wint_t next = 0;
        const int kind = wget_wch(stdscr, &next);
        wtimeout(stdscr, PollMilliseconds);
        if (kind == KEY_CODE_YES && (next == KEY_MOUSE || next == KEY_RESIZE)) {
            ungetch(static_cast<int>(next));
            return false;
        }
        return kind != ERR;
    }

    // Whether the input has ended: hung up, or readable with nothing to read.
    bool InputEnded() const {
        struct pollfd poll_fd {
            inputFd, POLLIN, 0
        };
        if (poll(&poll_fd, 1, 0) <= 0) {
            return false;
        }
        if ((poll_fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return true;
        }
        int available = 0;
        return (poll_fd.revents & POLLIN) != 0 && ioctl(inputFd, FIONREAD, &available) == 0 &&
               available == 0;
    }

    short PairFor(const CCellLook& look, attr_t& attributes) {
        if (colors < 8) {
            if (ShowsLightOnDark(look.foreground, look.background) != look.reverse) {
                attributes |= A_REVERSE;
            }
            if (TextStandsApartWithoutColor(look.foreground)) {
                attributes |= italics ? A_ITALIC : A_DIM;
            }
            return 0;
        }
        if (look.reverse) {
            attributes |= A_REVERSE;
        }
        // Each cell of each frame asks: the nearest colours are found once per pair of
        // colours the looks use, not once per cell.
        const auto looked = std::make_pair(look.foreground, look.background);
        auto found = shownPairs.find(looked);
        if (found == shownPairs.end()) {
            found = shownPairs.emplace(looked, ShownPairOf(look)).first;
        }
        if (found->second.dim) {
            attributes |= A_DIM;
        }
        return found->second.number;
    }

    struct ShownPair {
        short number = 0;
        bool dim = false;
    };

    ShownPair ShownPairOf(const CCellLook& look) {
        const CTerminalColorPair mapped = MapColorPair(look.foreground, look.background, colors);
        const auto key = std::make_pair(mapped.foreground, mapped.background);
        if (const auto found = pairs.find(key); found != pairs.end()) {
            return ShownPair{found->second, mapped.dim};
        }
        const int pair = alloc_pair(mapped.foreground, mapped.background);
        const short number = pair > 0 && pair <= 0x7FFF ? static_cast<short>(pair) : short{0};
        pairs.emplace(key, number);
        return ShownPair{number, mapped.dim};
    }

    int inputFd;
    CharacterLocale locale;
    CTerminalGuard guard;
    OwnedFile input;
    OwnedFile output;
    CursesScreen screen;
    int colors = 0;
    bool italics = false;
    bool mouse = false;
    std::map<std::pair<int, int>, short> pairs;
    std::map<std::pair<COLORREF, COLORREF>, ShownPair> shownPairs;
};

bool TerminalIsInteractive(int inputFd, int outputFd) {
    return isatty(inputFd) == 1 && isatty(outputFd) == 1;
}

CTerminalScreen::CTerminalScreen(int inputFd, int outputFd) {
    if (!TerminalIsInteractive(inputFd, outputFd)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
    impl_ = std::make_unique<Impl>(inputFd, outputFd);
}

CTerminalScreen::~CTerminalScreen() = default;

CCellSize CTerminalScreen::GetSize() const {
    return CCellSize{getmaxx(stdscr), getmaxy(stdscr)};
}

void CTerminalScreen::Present(const CCellBuffer& buffer) {
    const CCellSize size = GetSize();
    for (int y = 0; y < std::min(size.height, buffer.Height()); ++y) {
        for (int x = 0; x < std::min(size.width, buffer.Width()); ++x) {
            const CCell& cell = buffer.At(x, y);
            if (cell.width == 0) {
                continue;
            }
            attr_t attributes = A_NORMAL;
            const short pair = impl_->PairFor(cell.look, attributes);
            attributes |= cell.look.bold ? A_BOLD : 0;
            attributes |= cell.look.dim ? A_DIM : 0;
            attributes |= cell.look.underline ? A_UNDERLINE : 0;
            wchar_t wide[CCHARW_MAX + 1];
            cchar_t character;
            setcchar(&character, ToWide(cell.text, wide), attributes, pair, nullptr);
            mvwadd_wch(stdscr, y, x, &character);
        }
    }
    if (const std::optional<CCellPoint>& cursor = buffer.Cursor();
        cursor && cursor->x < size.width && cursor->y < size.height) {
        curs_set(1);
        wmove(stdscr, cursor->y, cursor->x);
    } else {
        curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

bool CTerminalScreen::InputPending() const {
    struct pollfd poll_fd {
        impl_->inputFd, POLLIN, 0
    };
    return poll(&poll_fd, 1, 0) > 0;
}

void CTerminalScreen::Beep() {
    beep();
}

namespace {

std::optional<CTerminalEvent> FunctionKey(int code) {
    switch (code) {
    case KEY_BTAB:
        return CTerminalEvent::Key(TerminalKey::BackTab);
    case KEY_ENTER:
        return CTerminalEvent::Key(TerminalKey::Enter);
    case KEY_BACKSPACE:
        return CTerminalEvent::Key(TerminalKey::Backspace);
    case KEY_DC:
        return CTerminalEvent::Key(TerminalKey::Delete);
    case KEY_LEFT:
        return CTerminalEvent::Key(TerminalKey::Left);
    case KEY_RIGHT:
        return CTerminalEvent::Key(TerminalKey::Right);
    case KEY_UP:
        return CTerminalEvent::Key(TerminalKey::Up);
    case KEY_DOWN:
        return CTerminalEvent::Key(TerminalKey::Down);
    case KEY_HOME:
        return CTerminalEvent::Key(TerminalKey::Home);
    case KEY_END:
        return CTerminalEvent::Key(TerminalKey::End);
    case KEY_PPAGE:
        return CTerminalEvent::Key(TerminalKey::PageUp);
    case KEY_NPAGE:
        return CTerminalEvent::Key(TerminalKey::PageDown);
    case AltUpCode:
        return CTerminalEvent::Key(TerminalKey::AltUp);
    case AltDownCode:
        return CTerminalEvent::Key(TerminalKey::AltDown);
    case KEY_RESIZE:
        return CTerminalEvent::Of(TerminalEventKind::Resize);
    default:
        if (code == KEY_F(2)) {
            return CTerminalEvent::Key(TerminalKey::F2);
        }
        return std::nullopt;
    }
}

std::optional<CTerminalEvent> CharacterKey(wint_t c) {
    switch (c) {
    case L'\t':
        return CTerminalEvent::Key(TerminalKey::Tab);
    case L'\r':
    case L'\n':
        return CTerminalEvent::Key(TerminalKey::Enter);
    case 27:
        return CTerminalEvent::Key(TerminalKey::Escape);
    case 127:
    case 8:
        return CTerminalEvent::Key(TerminalKey::Backspace);
    case 12: // Ctrl+L
        return CTerminalEvent::Of(TerminalEventKind::Redraw);
    default:
        if (c < 32 || (c >= 0x7F && c < 0xA0)) {
            return std::nullopt;
        }
        return CTerminalEvent::Typed(EncodeUtf8(static_cast<char32_t>(c)));
    }
}

} // namespace

CTerminalEvent CTerminalScreen::ReadEvent() {
    for (;;) {
        if (impl_->guard.TakeResumed()) {
            impl_->Resume();
            return CTerminalEvent::Of(TerminalEventKind::Redraw);
        }
        wint_t key = 0;
        const int kind = wget_wch(stdscr, &key);
        if (kind == ERR) {
            if (impl_->InputEnded()) {
                return CTerminalEvent::Of(TerminalEventKind::EndOfInput);
            }
            return CTerminalEvent::Of(TerminalEventKind::Idle);
        }
        if (kind == KEY_CODE_YES && key == KEY_MOUSE) {
            MEVENT mouse{};
            if (getmouse(&mouse) == OK &&
                (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
                return CTerminalEvent::Click(mouse.x, mouse.y);
            }
            continue;
        }
        if (kind == OK && key == 27 && impl_->TakeChordAfterEscape()) {
            continue;
        }
        const std::optional<CTerminalEvent> event =
            kind == KEY_CODE_YES ? FunctionKey(static_cast<int>(key)) : CharacterKey(key);
        if (!event) {
            continue;
        }
        if (event->kind == TerminalEventKind::Redraw) {
            clearok(curscr, TRUE);
        }
        return *event;
    }
}
