// SPDX-License-Identifier: MIT
// What a screen reader is told of the desktop dialogs: each control by its text, and
// each cell of the grid with its row's and column's headers and its value.
#include <gtest/gtest.h>

#include <QAccessible>

#include <string>

#include "dialogs/delete_range_dlg.h"
#include "dialogs/design_criteria_dlg.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/desktop/test_desktop_fixture.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

using DesktopAccessibility = DesktopLibraryTest;

// Opens the dialogs through DesktopRun and, from a step inside the modal loop, asks Qt's
// accessibility interfaces what they report. The checks run while the dialog is open, because its
// controls and grid are looked up through the topmost dialog. No step closes anything: the run
// does that after the last one. An object without an interface gives an empty name, so a
// comparison fails rather than a null pointer being used.
QString NameOf(QObject* object) {
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(object);
    return shown != nullptr ? shown->text(QAccessible::Name) : QString();
}

TEST_F(DesktopAccessibility, ControlsCarryTheirTextsAndCellsTheirHeaders) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    // A failed ASSERT leaves only this lambda, so the run still goes on to close the dialog.
    run.Run(dialog, {[](DesktopRun& r) {
                EXPECT_EQ(NameOf(r.Control(IDOK)), "OK");
                EXPECT_EQ(NameOf(r.Control(5)), "Reset");
                EXPECT_EQ(NameOf(r.Control(1005)), "DP = Design Pressure");

                CDesktopGridWidget& grid = r.Grid();
                QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
                ASSERT_NE(table, nullptr);
                EXPECT_EQ(table->role(), QAccessible::Table);
                // Six rows of five columns, with the headers counted as row 0 and column 0. A
                // cell's index is row * 5 + column, so row 3, column 1 is child 16.
                ASSERT_EQ(table->childCount(), 6 * 5);
                QAccessibleInterface* cell = table->child(3 * 5 + 1);
                ASSERT_NE(cell, nullptr);
                // The row header, the column header and the value, joined by commas.
                EXPECT_EQ(cell->text(QAccessible::Name), "Range 3, Lower Limit (PSIA), 115.000000");
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                EXPECT_EQ(table->indexOfChild(cell), 3 * 5 + 1);
                // Index 4 is row 0, column 4, so a column header.
                EXPECT_EQ(table->child(4)->text(QAccessible::Name), "Param B (PSIA)");
                EXPECT_EQ(table->child(4)->role(), QAccessible::ColumnHeader);
                EXPECT_TRUE(table->child(1 * 5 + 1)->state().disabled);
                // The cell a pointer is over.
                const QPoint middle = grid.mapToGlobal(grid.CellRect(2, 4).center());
                // childAt takes screen coordinates, hence the mapping to global ones; the expected
                // child is 2 * 5 + 4 = 14.
                EXPECT_EQ(table->childAt(middle.x(), middle.y()), table->child(2 * 5 + 4));
            }});
}

// Each criteria dialog's formula picture is named by the formula it shows, and the
// hidden Add and Delete buttons are not among the dialog's accessible children.
struct FormulaCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // and hold only letters, digits or underscores.
    const char* name;
    // Chooses the dialog class: true opens CDesignPresDlg, false CDesignTempDlg.
    bool pressure;
    int pictureId;
    const char* formula;
};

class DesktopFormulaName : public DesktopLibraryTest,
                           public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(DesktopFormulaName, ThePictureSaysItsFormulaAndHiddenButtonsAreNotThere) {
    const FormulaCase& c = GetParam();
    DesktopRun run;
    // Shared by both branches below, since the two dialogs are different types but need the same
    // checks.
    const auto check = [&c](DesktopRun& r) {
        EXPECT_EQ(NameOf(r.Control(c.pictureId)), c.formula);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&r.Top());
        ASSERT_NE(dialog, nullptr);
        for (int index = 0; index < dialog->childCount(); ++index) {
            const QString name = dialog->child(index)->text(QAccessible::Name);
            EXPECT_NE(name, "Add");
            EXPECT_NE(name, "Delete");
        }
        // OK must be the first child; indexOfChild gives -1 for an object that is not a child, so
        // this also shows that OK is among them.
        EXPECT_EQ(dialog->indexOfChild(QAccessible::queryAccessibleInterface(r.Control(IDOK))), 0);
    };
    if (c.pressure) {
        CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
        run.Run(dialog, {check});
    } else {
        CDesignTempDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
        run.Run(dialog, {check});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DesktopFormulaName,
    ::testing::Values(FormulaCase{"Pressure", true, 1001, "DP = OP * (1 + A/100) + B"},
                      FormulaCase{"Temperature", false, 1009, "DT = OT * (1 + A/100) + B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAccessibility, TheDeleteRangeBoxIsNamedByItsLabel) {
    DesktopRun run;
    CDeleteRangeDlg dialog(2);
    // The expected name is the label's whole text, colon included.
    run.Run(dialog, {[](DesktopRun& r) { EXPECT_EQ(NameOf(r.Control(1003)), "Delete Range:"); }});
}

} // namespace
