// SPDX-License-Identifier: MIT
// The criteria grid while a user edits it: entries that are not numbers refused with
// the warning, accepted entries shown in the locale's form, origins of changed cells,
// the copy of a limit into the neighbouring range, the pre-fill of an empty upper limit,
// the disabled end cells, the refused gestures and the commit of a spin click.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/grid_harness.h"
#include "support/recording_window_system.h"

namespace {

// The refusal tests compare this text whole, so the two spaces after the first sentence are part
// of what must match.
constexpr const char* Warning =
    "Value entered is not a valid number.  Please enter a numeric value.";
// The tests pair these text colours with origins: Grey goes with Inherited cells, Black with
// Edited cells and with Local cells left by an emptied entry.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(192, 192, 192);

// A pressure grid filled with the five ranges 0-15, 15-115, 115-215, 215-315, 315 and up.
class GridEditing : public testing::Test {
protected:
    // Fill marks an origin of None as Local, which is why tests that keep this first fill expect
    // Local on untouched cells.
    void SetUp() override { Refill(CellOrigin::None); }
    // ASSERT_EQ returns from Refill alone. When SetUp made the call, gtest still skips the test
    // body after a failure, but a body that calls Refill itself runs on.
    void Refill(CellOrigin origin) { ASSERT_EQ(harness.Fill(MakeTable(FiveRanges(origin))), 1); }

    CDesignGrid& grid() { return harness.grid(); }

    // Declared ahead of the harness, so it exists before the harness is built and outlives it. The
    // tests that build both as locals keep the same order.
    RecordingWindowSystem windows;
    GridHarness harness;
};

// ---- refused entries ----

struct RefusedCase {
    ROWCOL row, col;
    const char* typed;
};

class GridRefusedEntries : public GridEditing, public testing::WithParamInterface<RefusedCase> {};

// The same bad entry is tried twice, first by a direct transfer and then by a move to another
// cell. Both must fail, and the typed text has to stay in the editor so that the user can correct
// it.
TEST_P(GridRefusedEntries, KeepTheStoredValueAndTheCellInEditingWithTheWarning) {
    const RefusedCase& c = GetParam();
    // Read before editing starts, so the later comparison is with the filled text and not with
    // something the edit wrote.
    const std::string before = harness.Text(c.row, c.col);
    ASSERT_TRUE(harness.Start(c.row, c.col));
    grid().SetEditText(c.typed);
    EXPECT_FALSE(grid().TransferCurrentCell(TRUE, 2, TRUE));
    EXPECT_TRUE(grid().IsEditing());
    EXPECT_EQ(grid().GetEditText(), c.typed);
    EXPECT_EQ(harness.Text(c.row, c.col), before);
    // Local is the origin the fill gave, so the refusal has not marked the cell as Edited.
    EXPECT_EQ(harness.Origin(c.row, c.col), OriginText(CellOrigin::Local));
    // Comparing the whole list also proves that one refusal raises one warning, not several.
    EXPECT_EQ(windows.GridWarnings(), std::vector<std::string>{Warning});
    EXPECT_FALSE(grid().CellsChangedSinceFill());
    // Leaving the cell is refused the same way.
    EXPECT_FALSE(grid().SetCurrentCell(3, 3));
    // The move validates the entry again and warns again. The recorder keeps the first warning,
    // hence two.
    EXPECT_EQ(windows.GridWarnings().size(), 2u);
}

// The entries cover different ways to fail: no number at all, a number followed by letters (12abc)
// or by a second number (15 16), a doubled point or sign, and texts that a C number parser would
// accept or overflow on. 1e999 is beyond the range of a double. The cells must be enabled ones,
// since Start has to succeed first.
INSTANTIATE_TEST_SUITE_P(Entries, GridRefusedEntries,
                         testing::Values(RefusedCase{2, 3, "abc"}, RefusedCase{2, 4, "12abc"},
                                         RefusedCase{3, 1, "1.2.3"}, RefusedCase{2, 2, "--5"},
                                         RefusedCase{4, 3, "nan"}, RefusedCase{4, 4, "1e999"},
                                         RefusedCase{3, 2, "15 16"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col, c.typed);
                         });

// The refused transfer leaves the editor open with abc in it. Cancelling has to drop that text, or
// the final move to (3, 3) would be refused as in the test above.
TEST_F(GridEditing, EscapeAfterARefusedEntryLeavesTheCellAsItWas) {
    ASSERT_TRUE(harness.Start(2, 3));
    grid().SetEditText("abc");
    EXPECT_FALSE(grid().TransferCurrentCell());
    grid().CancelEditing();
    EXPECT_FALSE(grid().IsEditing());
    EXPECT_EQ(harness.Text(2, 3), "10");
    EXPECT_TRUE(grid().SetCurrentCell(3, 3));
}

// ---- accepted entries in the locale's form ----

struct AcceptedCase {
    const char* locale;
    const char* typed;
    const char* shown;
};

// Not derived from GridEditing, because fixture members are built before the test body runs and
// the locale has to be set before the harness exists.
class GridAcceptedEntries : public testing::TestWithParam<AcceptedCase> {};

TEST_P(GridAcceptedEntries, AreShownWithDigitGroupsAndWithoutTrailingZeros) {
    // Must stay the first local: the grid is then built, filled and edited under this locale, and
    // the locale is released last.
    ScopedNumberLocale locale(GetParam().locale);
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    ASSERT_TRUE(harness.Edit(2, 3, GetParam().typed));
    EXPECT_EQ(harness.Text(2, 3), GetParam().shown);
    // An accepted entry raises no window event of the recorded kinds, a warning included.
    EXPECT_TRUE(windows.Events().empty());
}

// The typed form and the shown form differ on purpose. In en_US 1234.500 gains a group comma and
// loses two zeros to become 1,234.5, while an entry already in the shown form comes back
// unchanged. In de_DE the point groups and the comma is the decimal sign, so 1234,50 becomes
// 1.234,5.
INSTANTIATE_TEST_SUITE_P(Locales, GridAcceptedEntries,
                         testing::Values(AcceptedCase{"en_US", "1234.500", "1,234.5"},
                                         AcceptedCase{"en_US", "1,234.5", "1,234.5"},
                                         AcceptedCase{"en_US", "15.000000", "15"},
                                         AcceptedCase{"en_US", "100", "100"},
                                         AcceptedCase{"en_US", "-3.10", "-3.1"},
                                         AcceptedCase{"en_US", "1234567", "1,234,567"},
                                         AcceptedCase{"de_DE", "1234,50", "1.234,5"},
                                         AcceptedCase{"de_DE", "1.234,5", "1.234,5"},
                                         AcceptedCase{"de_DE", "15,000000", "15"},
                                         AcceptedCase{"de_DE", "-0,5", "-0,5"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.locale, c.typed);
                         });

// An entry of blanks only (spaces, a tab) is an emptied cell, as the empty entry is: it
// passes the entry check, but a cell kept as blanks would pass OK's checks as the number 0
// and be stored as a text that reads back as no number.
struct BlankEntryCase {
    // Names the case, because gtest allows no blanks in a test name and the typed texts consist of
    // nothing else.
    const char* label;
    const char* typed;
};

class GridBlankEntries : public testing::TestWithParam<BlankEntryCase> {};

// Cell (2, 2) starts as 115, and so does its neighbour (3, 1). After the blank entry both must
// read as the empty string, not as the typed blanks, and the edited cell is Local as after an
// empty entry.
TEST_P(GridBlankEntries, EmptyTheCellAndItsNeighbourAsTheEmptyEntryDoes) {
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    ASSERT_TRUE(harness.Edit(2, 2, GetParam().typed));
    EXPECT_EQ(harness.Text(2, 2), "");
    EXPECT_EQ(harness.Origin(2, 2), OriginText(CellOrigin::Local));
    EXPECT_EQ(harness.Text(3, 1), "");
    EXPECT_TRUE(windows.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, GridBlankEntries,
                         testing::Values(BlankEntryCase{"space", " "},
                                         BlankEntryCase{"spaces", "   "},
                                         BlankEntryCase{"tab", "\t"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- origins and the neighbouring limit ----

TEST_F(GridEditing, ChangingALowerLimitCopiesItIntoThePreviousUpperLimitAsEdited) {
    // Inherited cells are grey, so the change to Edited shows in the colour as well as in the
    // origin.
    Refill(CellOrigin::Inherited);
    ASSERT_EQ(harness.TextColor(3, 1), Grey);
    ASSERT_TRUE(harness.Edit(3, 1, "150"));
    // The first pair fixes the element type of the list, which lets the second be written as a
    // bare pair of numbers.
    for (const auto& [row, col] : {std::pair<ROWCOL, ROWCOL>{3, 1}, {2, 2}}) {
        EXPECT_EQ(harness.Text(row, col), "150");
        EXPECT_EQ(harness.Origin(row, col), OriginText(CellOrigin::Edited));
        EXPECT_EQ(harness.TextColor(row, col), Black);
    }
    // The mark belongs to the two cells of the shared boundary. The upper limit in the edited row
    // keeps its origin and its grey.
    EXPECT_EQ(harness.Origin(3, 2), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(harness.TextColor(3, 2), Grey);
    EXPECT_TRUE(grid().CellsChangedSinceFill());
}

// The copy in the other direction: an upper limit goes to the lower limit one row down, here from
// (2, 2) to (3, 1).
TEST_F(GridEditing, ChangingAnUpperLimitCopiesItIntoTheNextLowerLimitAsEdited) {
    ASSERT_TRUE(harness.Edit(2, 2, "120"));
    EXPECT_EQ(harness.Text(2, 2), "120");
    EXPECT_EQ(harness.Origin(2, 2), OriginText(CellOrigin::Edited));
    EXPECT_EQ(harness.Text(3, 1), "120");
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Edited));
    // The upper limit of range 1 lies on the other side of range 2 and must not be touched.
    EXPECT_EQ(harness.Text(1, 2), "15");
}

// The two cells end up with the same empty text but different origins: the cell the user emptied
// turns Local, while the neighbour that received the copy turns Edited.
TEST_F(GridEditing, AnEmptiedUpperLimitBecomesLocalAndEmptiesTheNextLowerLimitAsEdited) {
    ASSERT_TRUE(harness.Edit(2, 2, ""));
    EXPECT_EQ(harness.Text(2, 2), "");
    EXPECT_EQ(harness.Origin(2, 2), OriginText(CellOrigin::Local));
    EXPECT_EQ(harness.Text(3, 1), "");
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Edited));
    EXPECT_TRUE(grid().CellsChangedSinceFill());
}

struct ParameterCase {
    ROWCOL col;
    const char* typed;
    CellOrigin origin;
};

class GridParameterEdits : public GridEditing, public testing::WithParamInterface<ParameterCase> {};

// Parameters have no counterpart in a neighbouring row, so no copy is made. The fill is Inherited
// to make a stray mark on another cell visible.
TEST_P(GridParameterEdits, MarkOnlyTheirOwnCell) {
    Refill(CellOrigin::Inherited);
    ASSERT_TRUE(harness.Edit(3, GetParam().col, GetParam().typed));
    // An emptied parameter turns Local and a typed number turns Edited. Both leave Inherited
    // behind, so the text is black in either case.
    EXPECT_EQ(harness.Origin(3, GetParam().col), OriginText(GetParam().origin));
    EXPECT_EQ(harness.TextColor(3, GetParam().col), Black);
    // Visits all 20 data cells and skips the edited one, which leaves 19 that must still be
    // Inherited, among them the other parameter of the same row.
    for (ROWCOL row = 1; row <= 5; ++row) {
        for (ROWCOL col = 1; col <= 4; ++col) {
            if (row == 3 && col == GetParam().col) {
                continue;
            }
            EXPECT_EQ(harness.Origin(row, col), OriginText(CellOrigin::Inherited))
                << row << "," << col;
        }
    }
    EXPECT_TRUE(grid().CellsChangedSinceFill());
}

INSTANTIATE_TEST_SUITE_P(Edits, GridParameterEdits,
                         testing::Values(ParameterCase{3, "", CellOrigin::Local},
                                         ParameterCase{4, "", CellOrigin::Local},
                                         ParameterCase{3, "-100", CellOrigin::Edited},
                                         ParameterCase{4, "2.5", CellOrigin::Edited}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.col, c.typed);
                         });

struct UnchangedCase {
    const char* name;
    const char* stored;
    const char* typed;
};

class GridUnchangedEdits : public GridEditing, public testing::WithParamInterface<UnchangedCase> {};

// Two decisions are kept apart here. Whether a cell is marked depends on the entry differing from
// its start text, but the copy into the neighbour is made in either case. With 116 stored and
// typed at (2, 2), cell (3, 1) goes from 115 to 116 and still stays Inherited and grey.
TEST_P(GridUnchangedEdits, KeepTheOriginAndColourButStillCopyIntoTheNeighbour) {
    const UnchangedCase& c = GetParam();
    std::vector<RangeRow> rows = FiveRanges(CellOrigin::Inherited);
    rows[1].upper = c.stored; // range 2's upper limit, which range 3's lower limit differs from
    harness.Fill(MakeTable(rows));
    ASSERT_TRUE(harness.Edit(2, 2, c.typed));
    EXPECT_EQ(harness.Origin(2, 2), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(harness.TextColor(2, 2), Grey);
    // Compares the cells with each other and not with a literal, so it holds whatever form the
    // commit gives to 1E2.
    EXPECT_EQ(harness.Text(3, 1), harness.Text(2, 2));
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(harness.TextColor(3, 1), Grey);
    // The flag stays off although the neighbour's text did change, because no cell was marked.
    EXPECT_FALSE(grid().CellsChangedSinceFill());
}

// Typing 1E2 over a stored 1e2 counts as no change, so a difference in letter case alone must not
// mark the cell.
INSTANTIATE_TEST_SUITE_P(Edits, GridUnchangedEdits,
                         testing::Values(UnchangedCase{"SameText", "116", "116"},
                                         UnchangedCase{"OnlyLetterCase", "1e2", "1E2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Cancelling skips the commit, and with it the copy: 999 reaches neither (3, 1) nor the upper
// limit of range 2, and the fill's origin stays.
TEST_F(GridEditing, EscapeDiscardsTheTypingAndMarksNothing) {
    ASSERT_TRUE(harness.Start(3, 1));
    grid().SetEditText("999");
    grid().CancelEditing();
    EXPECT_EQ(harness.Text(3, 1), "115");
    EXPECT_EQ(harness.Text(2, 2), "115");
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Local));
    EXPECT_FALSE(grid().CellsChangedSinceFill());
}

// The move has to end the edit by itself, including the copy: 200 replaces 215 in (4, 1) and in
// (3, 2).
TEST_F(GridEditing, MovingToAnotherCellCommitsLikeEnter) {
    ASSERT_TRUE(harness.Start(4, 1));
    grid().SetEditText("200");
    ASSERT_TRUE(grid().SetCurrentCell(1, 3));
    EXPECT_EQ(harness.Text(4, 1), "200");
    EXPECT_EQ(harness.Text(3, 2), "200");
}

// ---- the edit record and the pre-fill ----

TEST_F(GridEditing, StartingAnEditRecordsTheCellAndItsText) {
    ASSERT_TRUE(harness.Start(3, 4));
    EXPECT_EQ(grid().editRow, 3u);
    EXPECT_EQ(grid().editCol, 4u);
    EXPECT_EQ(grid().startValue, "1");
    ASSERT_TRUE(grid().TransferCurrentCell());
    EXPECT_EQ(grid().editRow, 0u);
    EXPECT_EQ(grid().editCol, 0u);
    EXPECT_EQ(grid().endValue, "1");
}

struct PrefillCase {
    const char* name;
    const char* upper;
    const char* lower;
    const char* startsWith;
};

class GridUpperLimitPrefill : public GridEditing,
                              public testing::WithParamInterface<PrefillCase> {};

// A blank upper limit takes over the lower limit of its own row when editing starts. The pre-fill
// goes into the cell as well as into the editor, while startValue keeps the text from before it.
TEST_P(GridUpperLimitPrefill, StartsABlankUpperLimitFromTheLowerLimit) {
    const PrefillCase& c = GetParam();
    std::vector<RangeRow> rows = FiveRanges();
    rows[1].upper = c.upper;
    rows[1].lower = c.lower;
    harness.Fill(MakeTable(rows));
    ASSERT_TRUE(harness.Start(2, 2));
    EXPECT_EQ(grid().GetEditText(), c.startsWith);
    EXPECT_EQ(harness.Text(2, 2), c.startsWith);
    // Holding the old text and not the pre-filled one is what lets the commit notice a change
    // later.
    EXPECT_EQ(grid().startValue, c.upper);
}

// The marker is matched as a number, so -100000 and -100000.000000 both count as blank, while
// -100001 is an ordinary value and stays. With an empty lower limit there is nothing to take over,
// and the edit starts empty.
INSTANTIATE_TEST_SUITE_P(Cases, GridUpperLimitPrefill,
                         testing::Values(PrefillCase{"Empty", "", "15", "15"},
                                         PrefillCase{"TheBlankMarker", "-100000", "15", "15"},
                                         PrefillCase{"TheBlankMarkerWithDecimals", "-100000.000000",
                                                     "20", "20"},
                                         PrefillCase{"EmptyLowerToo", "", "", ""},
                                         PrefillCase{"ANumber", "115", "15", "115"},
                                         PrefillCase{"NearTheMarker", "-100001", "15", "-100001"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user types nothing, yet the commit compares 15 with the recorded empty start text and finds
// a change. Cell (2, 2) becomes Edited, and 15 replaces 115 in (3, 1).
TEST_F(GridEditing, APrefilledUpperLimitCommittedAsItIsCountsAsAChange) {
    std::vector<RangeRow> rows = FiveRanges();
    rows[1].upper = "";
    harness.Fill(MakeTable(rows));
    ASSERT_TRUE(harness.Start(2, 2));
    ASSERT_TRUE(grid().TransferCurrentCell());
    EXPECT_EQ(harness.Text(2, 2), "15");
    EXPECT_EQ(harness.Origin(2, 2), OriginText(CellOrigin::Edited));
    EXPECT_EQ(harness.Text(3, 1), "15");
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Edited));
}

// The pre-fill applies to upper limits; an empty parameter A must not pick up a value from its
// row.
TEST_F(GridEditing, AnEmptyParameterStartsEmpty) {
    std::vector<RangeRow> rows = FiveRanges();
    rows[1].paramA = "";
    harness.Fill(MakeTable(rows));
    ASSERT_TRUE(harness.Start(2, 3));
    EXPECT_EQ(grid().GetEditText(), "");
}

// ---- the disabled end cells ----

struct EndCellCase {
    ROWCOL row, col;
};

class GridEndCells : public GridEditing, public testing::WithParamInterface<EndCellCase> {};

// The first lower limit has no previous range and the last upper limit no next one, so a copy from
// either would have no target row. OnEndEditing is called directly on such a cell, while another
// cell is being edited, to show that it accepts the call and does nothing.
TEST_P(GridEndCells, CannotBeEditedAndAnEndOfEditingThereChangesNothing) {
    const EndCellCase& c = GetParam();
    EXPECT_FALSE(grid().SetCurrentCell(c.row, c.col));
    ASSERT_TRUE(harness.Start(3, 3)); // a record that the end cell must not consume
    CGXStyle before;
    grid().GetStyleRowCol(c.row, c.col, before);
    EXPECT_TRUE(grid().OnEndEditing(c.row, c.col));
    CGXStyle after;
    grid().GetStyleRowCol(c.row, c.col, after);
    // Whole styles are compared, so a change of text, origin or colour would show up here.
    EXPECT_EQ(after, before);
    // The record must still name (3, 3), or the edit that is really open would lose its cell.
    EXPECT_EQ(grid().editRow, 3u);
    EXPECT_EQ(grid().editCol, 3u);
    EXPECT_EQ(harness.RowTexts(1), (std::vector<std::string>{"0", "15", "10", "1"}));
    EXPECT_EQ(harness.RowTexts(5), (std::vector<std::string>{"315", "", "10", "1"}));
}

INSTANTIATE_TEST_SUITE_P(Cells, GridEndCells, testing::Values(EndCellCase{1, 1}, EndCellCase{5, 2}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col);
                         });

// ---- the refused gestures ----

struct GestureCase {
    ROWCOL row, col;
};

class GridGestures : public GridEditing, public testing::WithParamInterface<GestureCase> {};

// The cells cover the corner, a column header, a row label, ordinary data cells and both disabled
// ends, so the refusal does not depend on the kind of cell.
TEST_P(GridGestures, NeverStartASelectionOrAColumnDrag) {
    const GestureCase& c = GetParam();
    EXPECT_FALSE(grid().OnStartSelection(c.row, c.col, 0, CPoint{}));
    EXPECT_FALSE(grid().StartSelection(c.row, c.col));
    EXPECT_FALSE(grid().GetSelection(nullptr));
    EXPECT_FALSE(grid().OnSelDragColsStart(c.col, c.col));
    // Reordering would move the limit columns, while the editing rules go by column number. The
    // header and cell text below confirm that column 1 is still in place.
    EXPECT_FALSE(grid().DragColumns(1, 2, 5));
    EXPECT_EQ(harness.Text(0, 1), "Lower Limit (PSIA)");
    EXPECT_EQ(harness.Text(2, 1), "15");
}

INSTANTIATE_TEST_SUITE_P(Cells, GridGestures,
                         testing::Values(GestureCase{0, 0}, GestureCase{0, 3}, GestureCase{2, 0},
                                         GestureCase{1, 1}, GestureCase{3, 4}, GestureCase{5, 2}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.row, c.col);
                         });

// ---- spin buttons ----

struct SpinCase {
    const char* locale;
    CriteriaKind kind;
    ROWCOL row, col;
    bool up;
    const char* stored; // the cell's text before the click
    const char* committed;
};

// Builds its own harness in the test, since the kind and the locale change from case to case and
// both are needed at construction.
class GridSpin : public testing::TestWithParam<SpinCase> {};

TEST_P(GridSpin, CommitsTheSteppedNumberAndCopiesItIntoTheNeighbourAtOnce) {
    const SpinCase& c = GetParam();
    ScopedNumberLocale locale(c.locale);
    RecordingWindowSystem windows;
    GridHarness harness(c.kind);
    std::vector<RangeRow> rows = FiveRanges();
    (c.col == 1 ? rows[c.row - 1].lower : rows[c.row - 1].upper) = c.stored;
    // Only the clicked cell got the stored text. The neighbour still holds its usual one, so
    // finding the committed number there proves the copy.
    harness.Fill(MakeTable(rows));

    ASSERT_TRUE(harness.grid().ClickSpinButton(c.row, c.col, c.up));
    // The click commits on its own; no Enter or move to another cell has to follow.
    EXPECT_FALSE(harness.grid().IsEditing());
    EXPECT_EQ(harness.Text(c.row, c.col), c.committed);
    EXPECT_EQ(harness.Origin(c.row, c.col), OriginText(CellOrigin::Edited));
    // A lower limit pairs with column 2 of the row above, an upper limit with column 1 of the row
    // below. For (3, 1) that is (2, 2), and for (2, 2) it is (3, 1). Cases on the disabled end
    // cells would point outside the data rows.
    const ROWCOL neighbourRow = c.col == 1 ? c.row - 1 : c.row + 1;
    const ROWCOL neighbourCol = c.col == 1 ? 2 : 1;
    EXPECT_EQ(harness.Text(neighbourRow, neighbourCol), c.committed);
    EXPECT_EQ(harness.Origin(neighbourRow, neighbourCol), OriginText(CellOrigin::Edited));
    EXPECT_TRUE(windows.Events().empty());
}

// A click steps by 1 but stops at the lower bound: 0.5 down gives 0 and not -0.5, and -459 down
// gives -459.67 and not -460. Cases with digit groups or a decimal comma show that the stored text
// is read, and the result written, in the locale's form.
INSTANTIATE_TEST_SUITE_P(
    Clicks, GridSpin,
    testing::Values(SpinCase{"en_US", CriteriaKind::Pressure, 3, 1, true, "115", "116"},
                    SpinCase{"en_US", CriteriaKind::Pressure, 2, 2, false, "115", "114"},
                    SpinCase{"en_US", CriteriaKind::Pressure, 2, 1, false, "0.5", "0"},
                    SpinCase{"en_US", CriteriaKind::Pressure, 4, 2, true, "1,315", "1,316"},
                    SpinCase{"en_US", CriteriaKind::Temperature, 2, 1, false, "-459", "-459.67"},
                    SpinCase{"de_DE", CriteriaKind::Pressure, 3, 1, true, "115,5", "116,5"},
                    SpinCase{"de_DE", CriteriaKind::Pressure, 3, 1, true, "1.115,5", "1.116,5"}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.locale, c.kind, c.row, c.col, c.up ? "Up" : "Down", c.stored);
    });

// The click starts an edit like any other, so the pre-fill comes first: the empty cell takes 115
// from its lower limit, then the step makes it 116. The copy replaces 215 in (4, 1).
TEST_F(GridEditing, ASpinClickOnAnEmptyUpperLimitStepsFromTheLowerLimit) {
    std::vector<RangeRow> rows = FiveRanges();
    rows[2].upper = "";
    harness.Fill(MakeTable(rows));
    ASSERT_TRUE(grid().ClickSpinButton(3, 2, true));
    EXPECT_EQ(harness.Text(3, 2), "116");
    EXPECT_EQ(harness.Text(4, 1), "116");
}

// The click is refused for two different reasons: columns 3 and 4 have no spin control, while (1,
// 1) lies in a limit column but cannot be edited.
TEST_F(GridEditing, SpinButtonsAreOnlyOnTheLimitColumns) {
    EXPECT_FALSE(grid().ClickSpinButton(2, 3, true));
    EXPECT_FALSE(grid().ClickSpinButton(2, 4, true));
    EXPECT_FALSE(grid().ClickSpinButton(1, 1, true)); // disabled
    EXPECT_EQ(harness.Text(2, 3), "10");
}

} // namespace
