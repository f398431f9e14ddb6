// SPDX-License-Identifier: MIT
// Grid transfer: the range table written into the grid with each cell's origin and
// colour, read back unchanged, tables refused by the fill, reads refused when the rows
// do not match, and a fill that brings the rows in line with a new range count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/grid_harness.h"
#include "support/recording_window_system.h"

namespace {

// Cell texts here are expected in Grey when the origin shown is Inherited and in Black when it is
// Local.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(192, 192, 192);

// ---- origins ----

struct OriginCase {
    // Kept as a plain number and not a CellOrigin, so that a code such as 77 can be loaded beside
    // the named ones.
    std::uint32_t loaded;
    CellOrigin shown;
    COLORREF color;
};

class FillOrigins : public testing::TestWithParam<OriginCase> {};

// The twenty data cells get one loaded origin and are checked in the grid first, then in the lists
// read back. The round trip keeps the texts but not the loaded code: a table filled with Own is
// shown as Local and reads back as Local.
TEST_P(FillOrigins, AreShownAsInheritedOrLocalAndReadBackSo) {
    const OriginCase& c = GetParam();
    GridHarness harness;
    RangeTable table = MakeTable(FiveRanges(static_cast<CellOrigin>(c.loaded)));
    ASSERT_EQ(harness.Fill(table), 1);
    // Row and column numbers start at 1 for data, since column 0 holds the "Range n" labels.
    for (ROWCOL row = 1; row <= 5; ++row) {
        for (ROWCOL col = 1; col <= 4; ++col) {
            EXPECT_EQ(harness.Origin(row, col), OriginText(c.shown)) << row << "," << col;
            EXPECT_EQ(harness.TextColor(row, col), c.color) << row << "," << col;
        }
    }
    int result = 0;
    const RangeTable read = harness.Read(&result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(read.rangeCount, 5u);
    for (const CStrList* list :
         {&read.lowerLimits, &read.upperLimits, &read.paramA, &read.paramB}) {
        // The comparison is with the code shown, not the one loaded, and it also pins each list to
        // five entries.
        EXPECT_EQ(ListData(*list), std::vector<std::uint64_t>(5, OriginCode(c.shown)));
    }
    EXPECT_EQ(ListTexts(read.lowerLimits), ListTexts(table.lowerLimits));
    EXPECT_EQ(ListTexts(read.upperLimits), ListTexts(table.upperLimits));
    EXPECT_EQ(ListTexts(read.paramA), ListTexts(table.paramA));
    EXPECT_EQ(ListTexts(read.paramB), ListTexts(table.paramB));
}

// Inherited is the only code here that stays inherited and grey. The rest, the unlisted 77
// included, fall back to Local, so a fill also drops an Edited mark that the table carries.
INSTANTIATE_TEST_SUITE_P(
    Origins, FillOrigins,
    testing::Values(OriginCase{OriginCode(CellOrigin::None), CellOrigin::Local, Black},
                    OriginCase{OriginCode(CellOrigin::Edited), CellOrigin::Local, Black},
                    OriginCase{OriginCode(CellOrigin::Inherited), CellOrigin::Inherited, Grey},
                    OriginCase{OriginCode(CellOrigin::Local), CellOrigin::Local, Black},
                    OriginCase{OriginCode(CellOrigin::Own), CellOrigin::Local, Black},
                    OriginCase{77, CellOrigin::Local, Black}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.loaded);
    });

// Bit 32 is set above the Inherited code in each word. If the whole 64-bit word were compared, it
// would not equal Inherited, and the cell would not come out inherited and grey.
TEST(FillOrigins, OnlyTheLow32BitsOfTheDataWordCount) {
    GridHarness harness;
    RangeTable table = MakeTable(FiveRanges());
    // Only the lower limits are built again, which is why the checks below look at column 1.
    table.lowerLimits.RemoveAll();
    for (const RangeRow& row : FiveRanges()) {
        table.lowerLimits.AppendText(row.lower.c_str(),
                                     (std::uint64_t{1} << 32) | OriginCode(CellOrigin::Inherited));
    }
    harness.Fill(table);
    EXPECT_EQ(harness.Origin(3, 1), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(harness.TextColor(3, 1), Grey);
}

// The style is a local one that was not taken from a cell, so the text, control and enabled state
// checked afterwards can only be those set here.
TEST(ApplyOriginStyle, SetsColourAndOriginAndNothingElse) {
    GridHarness harness;
    CGXStyle style;
    style.SetValue("15").SetControl(GxControlSpinEdit).SetEnabled(FALSE);
    harness.grid().ApplyOriginStyle(CellOrigin::Inherited, style);
    EXPECT_EQ(style.GetTextColor(), Grey);
    EXPECT_EQ(style.GetUserAttribute(OriginAttribute), OriginText(CellOrigin::Inherited));
    EXPECT_EQ(style.GetValue(), "15");
    EXPECT_EQ(style.GetControl(), GxControlSpinEdit);
    EXPECT_FALSE(style.GetEnabled());
    // Applying a second origin to the same style shows that the grey and the old attribute are
    // replaced. Own is stored under the Local text, as it is by a fill.
    harness.grid().ApplyOriginStyle(CellOrigin::Own, style);
    EXPECT_EQ(style.GetTextColor(), Black);
    EXPECT_EQ(style.GetUserAttribute(OriginAttribute), OriginText(CellOrigin::Local));
}

// ---- texts ----

class FillTexts : public testing::TestWithParam<const char*> {};

TEST_P(FillTexts, GoIntoTheGridAndComeBackCharacterForCharacter) {
    GridHarness harness;
    std::vector<RangeRow> rows = FiveRanges();
    // Index 2 is the third range and so grid row 3. The same text goes into both limits and both
    // parameters.
    rows[2] = {GetParam(), GetParam(), GetParam(), GetParam()};
    harness.Fill(MakeTable(rows));
    EXPECT_EQ(harness.RowTexts(3), std::vector<std::string>(4, GetParam()));
    const RangeTable read = harness.Read();
    EXPECT_EQ(ListTexts(read.lowerLimits)[2], GetParam());
    EXPECT_EQ(ListTexts(read.paramB)[2], GetParam());
}

// Grouped numbers, padded numbers, an empty text and "abc" all have to survive, so the fill and
// the read may neither parse nor reformat what they carry. Checking for numbers happens elsewhere,
// when an entry is made.
INSTANTIATE_TEST_SUITE_P(Texts, FillTexts,
                         testing::Values("", "15.000000", "1,000.5", "1.000,5", "1\u202F000,5",
                                         " 15 ", "abc", "-459.670000"),
                         CaseNameOfValue());

TEST(FillGrid, KeepsTheLayoutsControlsBoundsAndEnabledStates) {
    GridHarness harness(CriteriaKind::Temperature);
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    CDesignGrid& grid = harness.grid();
    EXPECT_EQ(harness.Text(1, 1), "0"); // the disabled cells receive their texts too
    EXPECT_FALSE(harness.Enabled(1, 1));
    EXPECT_EQ(harness.Text(5, 2), "");
    EXPECT_FALSE(harness.Enabled(5, 2));
    CGXStyle own;
    grid.GetStyleRowCol(3, 2, own);
    EXPECT_EQ(own.GetControl(), GxControlSpinEdit);
    EXPECT_EQ(own.GetUserAttribute(GxAttrSpinMinimum), "-459.670000");
    EXPECT_EQ(own.GetUserAttribute(TypeAttribute), "1");
    grid.GetStyleRowCol(3, 4, own);
    EXPECT_EQ(own.GetControl(), GxControlEdit);
    EXPECT_EQ(harness.Text(3, 0), "Range 3");
}

// The same table goes into both reads without being emptied in between. A read that only appended
// would leave ten entries in each list after the second pass.
TEST(ReadGrid, TwiceInARowGivesTheSameLists) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    RangeTable table;
    for (int i = 0; i < 2; ++i) {
        harness.grid().ReadGrid(&table.rangeCount, table.lowerLimits, table.upperLimits,
                                table.paramA, table.paramB);
        // The open upper limit of the last range comes back as an empty entry and is not dropped,
        // which keeps the lists equal in length.
        EXPECT_EQ(ListTexts(table.upperLimits),
                  (std::vector<std::string>{"15", "115", "215", "315", ""}));
        EXPECT_EQ(ListData(table.paramA),
                  std::vector<std::uint64_t>(5, OriginCode(CellOrigin::Inherited)));
    }
}

TEST(ReadGrid, AnEditedCellReadsBackAsEditedAndACellWithoutOriginAsNone) {
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    ASSERT_TRUE(harness.Edit(2, 3, "12"));
    CGXStyle bare;
    // A fill cannot produce a cell without an origin, because it shows None as Local. The
    // attribute is therefore removed from a copy of the cell's style, which is then written back.
    harness.grid().GetStyleRowCol(4, 4, bare);
    bare.RemoveUserAttribute(OriginAttribute);
    harness.grid().SetStyleRange(CGXRange(4, 4), bare);

    const RangeTable read = harness.Read();
    // List entries count from 0 and grid rows from 1, so the edit in row 2 is entry 1 and the bare
    // cell in row 4 is entry 3. Entry 2 of the last list was left alone and still carries the
    // inherited code.
    EXPECT_EQ(ListData(read.paramA)[1], 2002u);
    EXPECT_EQ(ListTexts(read.paramA)[1], "12");
    EXPECT_EQ(ListData(read.paramB)[3], 0u);
    EXPECT_EQ(ListData(read.paramB)[2], 2003u);
}

// The origin is stored as text in a user attribute, and the read takes the number up to the first
// character that is not a digit: "2002x" gives 2002.
TEST(ReadGrid, ReadsTheLeadingDigitsOfTheOriginAttribute) {
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    harness.grid().SetStyleRange(
        CGXRange(1, 3), CGXStyle().SetValue("1").SetUserAttribute(OriginAttribute, "2002x"));
    EXPECT_EQ(ListData(harness.Read().paramA)[0], 2002u);
}

// ---- refusals ----

struct RefusedFillCase {
    const char* name;
    unsigned rangeCount;
    int shortList; // -1: none; else the column given one entry fewer
};

class FillRefusals : public testing::TestWithParam<RefusedFillCase> {};

// A refused fill is not free of effects. The cells stay as the harness laid them out, but the grid
// takes over the table's count, and that decides whether the read that follows succeeds.
TEST_P(FillRefusals, LeaveTheCellsButTakeTheRangeCount) {
    const RefusedFillCase& c = GetParam();
    GridHarness harness;
    std::vector<RangeRow> rows = FiveRanges();
    RangeTable table = MakeTable(rows);
    table.rangeCount = c.rangeCount;
    if (c.shortList >= 0) {
        CStrList& list = table.Column(static_cast<RangeColumn>(c.shortList));
        list.RemoveAll();
        for (int i = 0; i < 4; ++i) {
            // The text "9" occurs nowhere in the untouched grid, so a fill that wrote some cells
            // before refusing would show up in the checks on column 1 or leave an origin in row 2.
            list.AppendText("9", 0);
        }
    }
    EXPECT_EQ(harness.Fill(table), 0);
    EXPECT_EQ(harness.grid().rangeCount, c.rangeCount);
    EXPECT_EQ(harness.grid().GetRowCount(), 5u);
    EXPECT_EQ(harness.Text(1, 1), "0.000000");
    EXPECT_EQ(harness.Text(2, 1), "");
    EXPECT_EQ(harness.Origin(2, 1), "");

    // Starting at 1 makes sure that a refused read writes the 0 itself.
    int result = 1;
    const RangeTable read = harness.Read(&result);
    // The read depends on the count agreeing with the rows, not on the last fill having worked.
    // With a short list the count is still 5 and matches the five rows, so the read succeeds; with
    // 4 or 6 it is refused.
    EXPECT_EQ(result, c.rangeCount == 5 ? 1 : 0);
    EXPECT_EQ(read.rangeCount, c.rangeCount);
    if (result == 0) {
        EXPECT_EQ(read.lowerLimits.GetLength(), 0u);
        EXPECT_EQ(read.paramB.GetLength(), 0u);
    }
}

// A count of 4 against lists of five is refused as well, so the lengths must match exactly and
// surplus entries are not ignored. The last number is the index of the shortened column, with -1
// for none.
INSTANTIATE_TEST_SUITE_P(Tables, FillRefusals,
                         testing::Values(RefusedFillCase{"CountAboveTheLists", 6, -1},
                                         RefusedFillCase{"CountBelowTheLists", 4, -1},
                                         RefusedFillCase{"ShortLowerLimits", 5, 0},
                                         RefusedFillCase{"ShortUpperLimits", 5, 1},
                                         RefusedFillCase{"ShortParamA", 5, 2},
                                         RefusedFillCase{"ShortParamB", 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadGrid, ARefusedReadEmptiesListsThatHeldEntries) {
    GridHarness harness;
    RangeTable table = MakeTable(FiveRanges());
    // Setting the count directly leaves five rows in place, and this mismatch makes the read
    // refuse. The lists still hold five entries each from MakeTable at that point.
    harness.grid().rangeCount = 4;
    EXPECT_EQ(harness.grid().ReadGrid(&table.rangeCount, table.lowerLimits, table.upperLimits,
                                      table.paramA, table.paramB),
              0);
    EXPECT_EQ(table.rangeCount, 4u);
    // The lengths are unsigned, so a sum of zero shows that all four lists are empty.
    EXPECT_EQ(table.lowerLimits.GetLength() + table.upperLimits.GetLength() +
                  table.paramA.GetLength() + table.paramB.GetLength(),
              0u);
}

// ---- the fill and the changes since it ----

TEST(FillGrid, ForgetsTheChangesMadeSinceTheLastFillOnlyWhenItWrites) {
    RecordingWindowSystem windows;
    GridHarness harness;
    harness.Fill(MakeTable(FiveRanges()));
    ASSERT_TRUE(harness.Edit(2, 4, ""));
    EXPECT_TRUE(harness.grid().CellsChangedSinceFill());
    RangeTable refused = MakeTable(FiveRanges());
    // Four ranges against lists of five entries make the fill refuse, and the mark left by the
    // edit has to outlive that. Only the full fill below clears it.
    refused.rangeCount = 4;
    harness.Fill(refused);
    EXPECT_TRUE(harness.grid().CellsChangedSinceFill());
    harness.Fill(MakeTable(FiveRanges()));
    EXPECT_FALSE(harness.grid().CellsChangedSinceFill());
}

// ---- rows brought in line with the count (Reset after Add or Delete) ----

struct RowMatchCase {
    const char* name;
    int add;         // ranges added before the fill
    int deleteRange; // range deleted before the fill; 0 none
    unsigned refill; // ranges in the table filled afterwards
};

class FillAfterRowChanges : public testing::TestWithParam<RowMatchCase> {};

// Rows are added or deleted first, so the grid may differ from the next table in row count. The
// fill must then lay the rows out again, labels, controls and enabled cells included, before the
// texts go in.
TEST_P(FillAfterRowChanges, LeavesAGridLaidOutForTheCountThatReadsBack) {
    const RowMatchCase& c = GetParam();
    RecordingWindowSystem windows;
    GridHarness harness;
    CDesignGrid& grid = harness.grid();
    harness.Fill(MakeTable(FiveRanges(CellOrigin::Inherited)));
    for (int i = 0; i < c.add; ++i) {
        int count = 0;
        ASSERT_EQ(grid.AddRange(&count), 1);
    }
    // 0 stands for no delete and is not passed on, because DeleteRange refuses it and the
    // assertion would fail.
    if (c.deleteRange != 0) {
        ASSERT_NE(grid.DeleteRange(c.deleteRange), 0);
    }

    std::vector<RangeRow> rows;
    for (unsigned i = 0; i < c.refill; ++i) {
        // Each range starts where the one before ends, and the last is left open. A refill of 3
        // gives 0 to 10, 10 to 20, and 20 with an empty upper limit.
        rows.push_back({std::to_string(i * 10),
                        i + 1 == c.refill ? "" : std::to_string(i * 10 + 10), "1", "2",
                        CellOrigin::Inherited});
    }
    const RangeTable table = MakeTable(rows);
    ASSERT_EQ(harness.Fill(table), 1);
    EXPECT_EQ(grid.GetRowCount(), c.refill);
    EXPECT_FALSE(grid.CellsChangedSinceFill());

    for (ROWCOL row = 1; row <= c.refill; ++row) {
        EXPECT_EQ(harness.Text(row, 0), "Range " + std::to_string(row));
        for (ROWCOL col = 1; col <= 4; ++col) {
            // Only the first lower limit and the last upper limit are disabled, and they must
            // follow the new row count. After one add, row 5 column 2 is an ordinary enabled cell;
            // the refill with five ranges has to disable it again.
            const bool endCell = (row == 1 && col == 1) || (row == c.refill && col == 2);
            EXPECT_EQ(harness.Enabled(row, col), !endCell) << row << "," << col;
            CGXStyle own;
            grid.GetStyleRowCol(row, col, own);
            EXPECT_EQ(own.GetControl(), col <= 2 ? GxControlSpinEdit : GxControlEdit);
            EXPECT_EQ(own.GetUserAttribute(TypeAttribute), "1") << row << "," << col;
            EXPECT_EQ(harness.Origin(row, col), OriginText(CellOrigin::Inherited));
        }
    }
    int result = 0;
    const RangeTable read = harness.Read(&result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(read.rangeCount, c.refill);
    EXPECT_EQ(ListTexts(read.lowerLimits), ListTexts(table.lowerLimits));
    EXPECT_EQ(ListTexts(read.upperLimits), ListTexts(table.upperLimits));
}

// Five adds bring the grid to ten rows, its limit, before it shrinks to five. The last two cases
// change the count through the fill alone.
INSTANTIATE_TEST_SUITE_P(Changes, FillAfterRowChanges,
                         testing::Values(RowMatchCase{"AfterAnAdd", 1, 0, 5},
                                         RowMatchCase{"AfterFiveAdds", 5, 0, 5},
                                         RowMatchCase{"AfterDeletingTheLast", 0, 5, 5},
                                         RowMatchCase{"AfterDeletingTheFirst", 0, 1, 5},
                                         RowMatchCase{"AfterDeletingAMiddleOne", 0, 3, 5},
                                         RowMatchCase{"ToMoreRowsThanShown", 0, 0, 7},
                                         RowMatchCase{"ToFewerRowsThanShown", 0, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
