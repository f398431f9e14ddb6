// SPDX-License-Identifier: MIT
// Texts no one would type, drawn by the terminal window system: values of hundreds of
// characters and of 100 kB, control characters, bytes that are not UTF-8, wide characters
// and combining marks, in a grid's cells and in the entry of a cell being edited. Each
// stays inside its cell's text cells: the neighbouring cells, the spin arrows, the
// separator, the rows below, the grid and the dialog frame look exactly as they do with a
// short text; a value cut short ends with the cut mark; no control character and no byte
// that is not UTF-8 reaches the buffer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/terminal/terminal_text_layout.h"
#include "platform/terminal/test_terminal_fixtures.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

using terminal_test::CriteriaLikeDialog;
using terminal_test::GridRange;
using terminal_test::TerminalRun;
using terminal_test::TerminalTestModule;

// On a 99 by 23 terminal the criteria dialog fills the screen; its grid has five columns
// of 19 cells from column 2, the header on lines 8 and 9 and range n on line 9 + n.
constexpr int GridLeft = 2;
constexpr int ColumnCells = 19;
constexpr int FirstRangeLine = 10;
constexpr int HeaderLine = 8;

constexpr std::size_t HundredKB = std::size_t{100} * 1024;
const std::string Replacement = "\uFFFD";
const std::string Cut = TerminalCutMark;

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

std::string Times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

// The text cells of a data cell: after the one blank of padding, before the spin arrows
// of a limit cell and before the separator.
CCellRect TextCellsOf(ROWCOL row, ROWCOL col) {
    const int width = col <= 2 ? 15 : 17;
    return CCellRect{GridLeft + static_cast<int>(col) * ColumnCells + 1,
                     FirstRangeLine - 1 + static_cast<int>(row), width, 1};
}

// ---- what every screen must keep ----

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool IsUtf8(const std::string& text) {
    std::string again;
    for (const char32_t c : DecodeUtf8(text)) {
        again += EncodeUtf8(c);
    }
    return again == text;
}

// Every cell holds UTF-8 without control characters, and each wide grapheme has its
// second half beside it on the same line.
void ExpectWellFormed(const CCellBuffer& screen) {
    std::vector<std::string> faults;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            const CCell& cell = screen.At(x, y);
            std::ostringstream where;
            where << "(" << x << ", " << y << ") ";
            if (!IsUtf8(cell.text)) {
                faults.push_back(where.str() + "not UTF-8");
            }
            for (const char32_t c : DecodeUtf8(cell.text)) {
                if (IsControl(c)) {
                    faults.push_back(where.str() + "control character " +
                                     std::to_string(static_cast<unsigned>(c)));
                }
            }
            const bool leadBefore = x > 0 && screen.At(x - 1, y).width == 2;
            const bool restAfter = x + 1 < screen.Width() && screen.At(x + 1, y).width == 0;
            if ((cell.width == 0) != leadBefore || (cell.width == 2 && !restAfter) ||
                (cell.width != 0 && cell.text.empty())) {
                faults.push_back(where.str() + "broken wide grapheme");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

// Every cell outside `inside` shows the same grapheme with the same look on both screens.
void ExpectSameOutside(const CCellBuffer& expected, const CCellBuffer& screen,
                       const CCellRect& inside) {
    ASSERT_EQ(screen.Width(), expected.Width());
    ASSERT_EQ(screen.Height(), expected.Height());
    std::vector<std::string> changed;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            if (inside.Contains(x, y)) {
                continue;
            }
            const CCell& want = expected.At(x, y);
            const CCell& got = screen.At(x, y);
            if (got.text != want.text || got.width != want.width || !(got.look == want.look)) {
                std::ostringstream where;
                where << "(" << x << ", " << y << ") shows \"" << got.text << "\" instead of \""
                      << want.text << "\"";
                changed.push_back(where.str());
            }
        }
    }
    EXPECT_TRUE(changed.empty()) << changed.size()
                                 << " cells changed, the first: " << changed.front();
}

// The looks inside `inside` are the same on both screens: the text's cells keep the
// cell's colours and marks wherever the text ends.
void ExpectSameLooksIn(const CCellBuffer& expected, const CCellBuffer& screen,
                       const CCellRect& inside) {
    for (int x = inside.left; x < inside.Right(); ++x) {
        EXPECT_EQ(screen.At(x, inside.top).look, expected.At(x, inside.top).look) << "x " << x;
    }
}

// ---- values shown in a cell ----

CCellBuffer DrawWithValue(ROWCOL row, ROWCOL col, const std::string& value) {
    std::vector<GridRange> ranges = terminal_test::FiveRanges();
    if (!value.empty()) {
        GridRange& range = ranges[row - 1];
        std::string* texts[] = {&range.lower, &range.upper, &range.paramA, &range.paramB};
        *texts[col - 1] = value;
    }
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog("PSIA", ranges);
    return run.Run(dialog);
}

struct OddValue {
    const char* name;
    friend void PrintTo(const OddValue& c, std::ostream* out) { *out << c.name; }
    std::string value;
    std::string shownIn15; // what 15 text cells show (a limit cell)
    std::string shownIn17; // what 17 text cells show (a parameter cell)
};

struct GridCell {
    const char* name;
    friend void PrintTo(const GridCell& c, std::ostream* out) { *out << c.name; }
    ROWCOL row;
    ROWCOL col;
};

// Invalid UTF-8: a lead byte without its continuation, lone continuation bytes, bytes
// never in UTF-8, an over-long slash, sequences cut short.
const std::string InvalidUtf8 = "a\xC3(b \x80\xBF \xFE\xFF \xC0\xAF \xE2\x82 \xF0\x9F\x94";

std::string C0ControlsAndDelete() {
    std::string text;
    for (char c = 1; c < 0x20; ++c) {
        if (c != '\n') {
            text += c;
        }
    }
    return text + "\x7F";
}

std::vector<OddValue> OddValues() {
    const std::string digits316 = Repeat("1234567890", 316).substr(0, 316);
    return {
        {"Digits316", digits316, "12345678901234" + Cut, "1234567890123456" + Cut},
        {"HundredKB", Repeat("Druckbeh\u00E4lter \u0394p \u8A2D\u8A08\u5727\u529B ", HundredKB),
         "Druckbeh\u00E4lter " + Cut, "Druckbeh\u00E4lter \u0394p" + Cut},
        // A terminal's clear-screen and title sequences: the escapes and the bell show as
        // replacement characters, the rest as the plain text it is.
        {"TerminalSequences", "\x1B[2J\x1B]0;x\x07",
         Replacement + "[2J" + Replacement + "]0;x" + Replacement + "     ",
         Replacement + "[2J" + Replacement + "]0;x" + Replacement + "       "},
        {"C0ControlsAndDelete", C0ControlsAndDelete(), Times(Replacement, 14) + Cut,
         Times(Replacement, 16) + Cut},
        // NEL and CSI as UTF-8 code points.
        {"C1Controls", "\u0085\u009B2J", Replacement + Replacement + "2J" + Times(" ", 11),
         Replacement + Replacement + "2J" + Times(" ", 13)},
        {"LineBreakInOneLine", "1\r\n2", "1" + Replacement + " 2" + Times(" ", 11),
         "1" + Replacement + " 2" + Times(" ", 13)},
        {"InvalidUtf8", InvalidUtf8,
         "a" + Replacement + "(b " + Times(Replacement + Replacement + " ", 3) + Cut,
         "a" + Replacement + "(b " + Times(Replacement + Replacement + " ", 3) + Replacement +
             Replacement + Cut},
        // The cut falls on a wide character: a blank stands for it before the mark.
        {"WideAtTheCut", "1" + Times("\u4E2D", 10), "1" + Times("\u4E2D", 6) + " " + Cut,
         "1" + Times("\u4E2D", 7) + " " + Cut},
        {"CombiningMarks", Times("e\u0301", 20), Times("e\u0301", 14) + Cut,
         Times("e\u0301", 16) + Cut},
        // A thousand marks on one letter stay on the letter's one cell.
        {"MarksOnOneLetter", "a" + Times("\u0301", 1000) + "b",
         "a" + Times("\u0301", 1000) + "b" + Times(" ", 13),
         "a" + Times("\u0301", 1000) + "b" + Times(" ", 15)},
    };
}

std::vector<GridCell> ValueCells() {
    return {
        {"LowerLimitWithSpin", 3, 1}, // before the spin arrows
        {"ParamA", 3, 3},
        {"LastColumn", 3, 4},        // before the grid's right edge and the frame
        {"LastRowLastColumn", 5, 4}, // above the grid's empty part
    };
}

class LongValueInACell : public ::testing::TestWithParam<std::tuple<OddValue, GridCell>> {
protected:
    static const CCellBuffer& Plain() {
        static const CCellBuffer plain = DrawWithValue(1, 1, "");
        return plain;
    }
};

TEST_P(LongValueInACell, StaysInsideItsTextCells) {
    const auto& [odd, cell] = GetParam();
    const CCellBuffer screen = DrawWithValue(cell.row, cell.col, odd.value);
    const CCellRect text = TextCellsOf(cell.row, cell.col);
    ExpectWellFormed(screen);
    ExpectSameOutside(Plain(), screen, text);
    ExpectSameLooksIn(Plain(), screen, text);
    EXPECT_EQ(screen.TextIn(text), text.width == 15 ? odd.shownIn15 : odd.shownIn17);
}

INSTANTIATE_TEST_SUITE_P(OddTexts, LongValueInACell,
                         ::testing::Combine(::testing::ValuesIn(OddValues()),
                                            ::testing::ValuesIn(ValueCells())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- the current cell holding a long value ----

// The screen once the grid has the focus and (3, 4) is current: Shift+Tab reaches the
// grid at (1, 2).
std::optional<CCellBuffer> ScreenWithCurrentCell(const std::string& value,
                                                 const std::function<void(TerminalRun&)>& keys) {
    std::vector<GridRange> ranges = terminal_test::FiveRanges();
    ranges[2].paramB = value;
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog("PSIA", ranges);
    std::optional<CCellBuffer> seen;
    run.terminal.Key(TerminalKey::BackTab).Key(TerminalKey::Down, 2).Key(TerminalKey::Right, 2);
    keys(run);
    run.terminal.Look([&seen](const CCellBuffer& screen) { seen = screen; });
    run.Run(dialog);
    return seen;
}

TEST(LongValueDrawing, CurrentCellHighlightAndCursorStayInTheCell) {
    const auto noKeys = [](TerminalRun& /*run*/) {};
    const std::optional<CCellBuffer> plain = ScreenWithCurrentCell("1", noKeys);
    const std::optional<CCellBuffer> screen =
        ScreenWithCurrentCell(Repeat("\u8A2D\x1B[2J", HundredKB), noKeys);
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(screen.has_value());
    const CCellRect text = TextCellsOf(3, 4);
    ExpectWellFormed(*screen);
    ExpectSameOutside(*plain, *screen, text);
    ExpectSameLooksIn(*plain, *screen, text);
    EXPECT_TRUE(screen->At(text.left, text.top).look.reverse);
    EXPECT_EQ(screen->TextIn(CCellRect{text.Right() - 1, text.top, 1, 1}), Cut);
    EXPECT_EQ(screen->Cursor(), plain->Cursor());
}

// ---- a long entry in the cell being edited ----

struct OddEntry {
    const char* name;
    friend void PrintTo(const OddEntry& c, std::ostream* out) { *out << c.name; }
    // What the user types, one terminal event each; the text goes to the grid as the
    // terminal read it, control characters and stray bytes included.
    std::vector<std::string> typed;
    // Keys pressed after typing.
    std::vector<TerminalKey> then;
    std::string shownIn15;
    std::string shownIn17;
    int caretIn15; // the cursor's column inside the text cells
    int caretIn17;
};

std::vector<std::string> EachByte(const std::string& text) {
    std::vector<std::string> bytes;
    for (const char c : text) {
        bytes.emplace_back(1, c);
    }
    return bytes;
}

std::vector<std::string> EachGrapheme(const std::string& text) {
    std::vector<std::string> graphemes;
    for (const CTerminalGrapheme& grapheme : SplitGraphemes(text)) {
        graphemes.push_back(grapheme.text);
    }
    return graphemes;
}

std::vector<OddEntry> OddEntries() {
    const std::string digits316 = Repeat("1234567890", 316).substr(0, 316);
    // The last digits shown before the caret, which stands in the last text cell.
    const std::string end15 = digits316.substr(316 - 14);
    const std::string end17 = digits316.substr(316 - 16);
    return {
        {"Digits316", EachByte(digits316), {}, end15 + " ", end17 + " ", 14, 16},
        {"Digits316CaretHome",
         EachByte(digits316),
         {TerminalKey::Home},
         digits316.substr(0, 15),
         digits316.substr(0, 17),
         0,
         0},
        {"WideCharacters",
         EachGrapheme(Times("\u4E2D", 20)),
         {},
         Times("\u4E2D", 7) + " ",
         Times("\u4E2D", 8) + " ",
         14,
         16},
        // From the start, a wide character that would stand half outside is left out.
        {"WideCharactersCaretHome",
         EachGrapheme(Times("\u4E2D", 20)),
         {TerminalKey::Home},
         Times("\u4E2D", 7) + " ",
         Times("\u4E2D", 8) + " ",
         0,
         0},
        {"TerminalSequences",
         {"\x1B", "[", "2", "J", "\x1B", "]", "0", ";", "x", "\x07"},
         {},
         Replacement + "[2J" + Replacement + "]0;x" + Replacement + "     ",
         Replacement + "[2J" + Replacement + "]0;x" + Replacement + "       ",
         10,
         10},
        {"StrayBytes",
         {"\xC3", "(", "\x80", "\xFE", "\xE2\x82", "1"},
         {},
         Replacement + "(" + Times(Replacement, 4) + "1" + Times(" ", 8),
         Replacement + "(" + Times(Replacement, 4) + "1" + Times(" ", 10),
         7,
         7},
        // One event that carries a whole pasted line with its line break and tabs.
        {"PastedLongLine",
         {Repeat("12\t3\r\n", 316)},
         {TerminalKey::Home},
         Times("12" + Replacement + "3" + Replacement + Replacement, 2) + "12" + Replacement,
         Times("12" + Replacement + "3" + Replacement + Replacement, 2) + "12" + Replacement + "3" +
             Replacement,
         0,
         0},
    };
}

struct EditedCell {
    const char* name;
    friend void PrintTo(const EditedCell& c, std::ostream* out) { *out << c.name; }
    ROWCOL row;
    ROWCOL col;
    // From (1, 2), where the grid starts when Shift+Tab reaches it.
    int downs;
    int rights; // negative: to the left
};

std::vector<EditedCell> EditedCells() {
    return {
        {"LowerLimitWithSpin", 3, 1, 2, -1},
        {"LastColumn", 3, 4, 2, 2},
    };
}

// The screen while the cell is being edited with the events typed and the keys pressed.
std::optional<CCellBuffer> ScreenWhileEditing(const EditedCell& cell,
                                              const std::vector<std::string>& typed,
                                              const std::vector<TerminalKey>& then) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    std::optional<CCellBuffer> seen;
    run.terminal.Key(TerminalKey::BackTab).Key(TerminalKey::Down, cell.downs);
    run.terminal.Key(cell.rights < 0 ? TerminalKey::Left : TerminalKey::Right,
                     cell.rights < 0 ? -cell.rights : cell.rights);
    for (const std::string& text : typed) {
        run.terminal.Then(CTerminalEvent::Typed(text));
    }
    for (const TerminalKey key : then) {
        run.terminal.Key(key);
    }
    run.terminal.Look([&seen](const CCellBuffer& screen) { seen = screen; });
    run.Run(dialog);
    return seen;
}

class LongEntryInACell : public ::testing::TestWithParam<std::tuple<OddEntry, EditedCell>> {};

TEST_P(LongEntryInACell, StaysInsideItsTextCellsWithTheCaret) {
    const auto& [entry, cell] = GetParam();
    const std::optional<CCellBuffer> plain = ScreenWhileEditing(cell, {"1"}, {});
    const std::optional<CCellBuffer> screen = ScreenWhileEditing(cell, entry.typed, entry.then);
    ASSERT_TRUE(plain.has_value());
    ASSERT_TRUE(screen.has_value());
    const CCellRect text = TextCellsOf(cell.row, cell.col);
    ASSERT_TRUE(plain->At(text.left, text.top).look.underline) << "the cell is not being edited";
    ExpectWellFormed(*screen);
    ExpectSameOutside(*plain, *screen, text);
    ExpectSameLooksIn(*plain, *screen, text);
    const bool narrow = text.width == 15;
    EXPECT_EQ(screen->TextIn(text), narrow ? entry.shownIn15 : entry.shownIn17);
    const int caret = narrow ? entry.caretIn15 : entry.caretIn17;
    EXPECT_EQ(screen->Cursor(), (CCellPoint{text.left + caret, text.top}));
}

INSTANTIATE_TEST_SUITE_P(OddTexts, LongEntryInACell,
                         ::testing::Combine(::testing::ValuesIn(OddEntries()),
                                            ::testing::ValuesIn(EditedCells())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- a long text in a cell of two lines ----

// The header cell of column 4 is two lines high and 18 cells wide; its text is centred and
// broken at blanks.
CCellBuffer DrawWithParamBHeader(const std::string& header) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog dialog;
    dialog.afterInit = [header](CriteriaLikeDialog& d) {
        d.Grid()->SetValueRange(CGXRange(0, 4), header.c_str());
    };
    return run.Run(dialog);
}

struct HeaderCase {
    const char* name;
    friend void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }
    std::string header;
    std::string line1;
    std::string line2;
};

class LongTextInATallCell : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(LongTextInATallCell, StaysInsideBothLines) {
    const HeaderCase& c = GetParam();
    const CCellBuffer plain = DrawWithParamBHeader("Param B");
    const CCellBuffer screen = DrawWithParamBHeader(c.header);
    const CCellRect text{GridLeft + 4 * ColumnCells, HeaderLine, ColumnCells - 1, 2};
    ExpectWellFormed(screen);
    ExpectSameOutside(plain, screen, text);
    EXPECT_EQ(screen.TextIn(CCellRect{text.left, text.top, text.width, 1}), c.line1);
    EXPECT_EQ(screen.TextIn(CCellRect{text.left, text.top + 1, text.width, 1}), c.line2);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LongTextInATallCell,
    ::testing::Values(
        // A word is not split across the lines: it is cut on the first.
        HeaderCase{"OneLongWord", Repeat("1234567890", 316), "12345678901234567" + Cut,
                   Times(" ", 18)},
        HeaderCase{"ManyWords", Repeat("Param B ", 316), " Param B Param B  ",
                   " Param B Param B" + Cut + " "},
        HeaderCase{"HundredKBOfWords", Repeat("Druckbeh\u00E4lter \u0394p ", HundredKB),
                   " Druckbeh\u00E4lter \u0394p ", "Druckbeh\u00E4lter \u0394p" + Cut + " "},
        HeaderCase{"ControlsAndLineBreaks", "Param\tB\x1B[2J\n(\x07PSIA)",
                   "   Param" + Replacement + "B" + Replacement + "[2J    ",
                   "     (" + Replacement + "PSIA)      "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
