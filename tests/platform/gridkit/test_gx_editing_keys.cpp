// SPDX-License-Identifier: MIT
// The keys of a cell being edited: which the screen's editor keeps and which go to the
// grid kit, checked against what the grid kit does with each while the cell is edited,
// so that no key is lost between the two and none is taken by both.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_cell_input.h"
#include "platform/gridkit/gx_editing_keys.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_style.h"
#include "support/recording_window_system.h"

namespace {

// What a grid holds after a key: the current row, whether the cell is still edited,
// the text being edited (or the cell's value once the editing ended).
struct GridAfterKey {
    ROWCOL currentRow;
    bool editing;
    std::string text;
};

// The edited cell (2, 2): a spin edit cell whose value is "5", being edited with "7".
constexpr ROWCOL EditedRow = 2;
constexpr ROWCOL EditedCol = 2;
const GridAfterKey Untouched{EditedRow, true, "7"};

struct EditingKeyCase {
    const char* name;
    friend void PrintTo(const EditingKeyCase& c, std::ostream* out) { *out << c.name; }
    std::optional<GxGridKey> key;
    GxEditingKeyOwner owner;
    GridAfterKey afterGridKey; // after GxPressGridKey with the key, while (2, 2) is edited
};

class EditingKeys : public testing::TestWithParam<EditingKeyCase> {
protected:
    void SetUp() override {
        grid.SetRowCount(3);
        grid.SetColCount(3);
        CGXStyle spin;
        spin.SetControl(GxControlSpinEdit).SetValue("5");
        grid.SetStyleRange(CGXRange(EditedRow, EditedCol), spin);
        ASSERT_TRUE(GxEditCell(grid, EditedRow, EditedCol));
        grid.SetEditText("7");
    }

    GridAfterKey State() const {
        ROWCOL row = 0;
        grid.GetCurrentCell(&row, nullptr);
        const std::string text = grid.IsEditing() ? grid.GetEditText().str()
                                                  : grid.GetValueRowCol(EditedRow, EditedCol).str();
        return GridAfterKey{row, grid.IsEditing() != FALSE, text};
    }

    RecordingWindowSystem windows;
    CDialog dialog{0};
    CGXGridCore grid;
};

TEST_P(EditingKeys, GoToTheEditorOrTheGridAsTheGridKitTreatsThem) {
    const EditingKeyCase& c = GetParam();
    EXPECT_EQ(GxOwnerOfKeyWhileEditing(c.key), c.owner);
    if (!c.key) {
        return; // a key the grid kit has no word for cannot be handed to it
    }
    EXPECT_TRUE(GxPressGridKey(dialog, grid, *c.key));
    const GridAfterKey after = State();
    EXPECT_EQ(after.currentRow, c.afterGridKey.currentRow);
    EXPECT_EQ(after.editing, c.afterGridKey.editing);
    EXPECT_EQ(after.text, c.afterGridKey.text);
    // A key the editor keeps is one the grid kit leaves alone while the cell is edited.
    if (c.owner != GxEditingKeyOwner::Grid) {
        EXPECT_EQ(after.text, Untouched.text);
        EXPECT_TRUE(after.editing);
    }
    EXPECT_TRUE(windows.Events().empty());
}

using Owner = GxEditingKeyOwner;

INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeys,
    testing::Values(
        EditingKeyCase{"EnterCommits", GxGridKey::Enter, Owner::Grid, {EditedRow, false, "7"}},
        EditingKeyCase{"UpCommitsAndMoves", GxGridKey::Up, Owner::Grid, {1, false, "7"}},
        EditingKeyCase{"DownCommitsAndMoves", GxGridKey::Down, Owner::Grid, {3, false, "7"}},
        EditingKeyCase{"SpinUpSteps", GxGridKey::SpinUp, Owner::Grid, {EditedRow, true, "8"}},
        EditingKeyCase{"SpinDownSteps", GxGridKey::SpinDown, Owner::Grid, {EditedRow, true, "6"}},
        EditingKeyCase{"EditPutsTheCaretAtTheEnd", GxGridKey::Edit, Owner::CaretToEnd, Untouched},
        EditingKeyCase{"LeftMovesTheCaret", GxGridKey::Left, Owner::Editor, Untouched},
        EditingKeyCase{"RightMovesTheCaret", GxGridKey::Right, Owner::Editor, Untouched},
        EditingKeyCase{"HomeMovesTheCaret", GxGridKey::Home, Owner::Editor, Untouched},
        EditingKeyCase{"EndMovesTheCaret", GxGridKey::End, Owner::Editor, Untouched},
        EditingKeyCase{"CharacterIsTyped", GxGridKey::Character, Owner::Editor, Untouched},
        EditingKeyCase{"EraseErases", GxGridKey::Erase, Owner::Editor, Untouched},
        EditingKeyCase{"UnknownKeyIsTheEditors", std::nullopt, Owner::Editor, Untouched}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
