// SPDX-License-Identifier: MIT
// The spin arrows of the grid's limit cells are the style's own spin box buttons: at
// least as large as those of the style's spin box in the dialog's font, inside the cell
// the dialog template sizes, and a click on each steps its way.
#include <gtest/gtest.h>

#include <string>

#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "dialogs/design_criteria_dlg.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/desktop/test_desktop_fixture.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

// The up or down button of the style's own spin box, sized as the style likes it, in
// the font of `grid`.
QRect StyleSpinButton(const CDesktopGridWidget& grid, bool up) {
    QSpinBox box;
    box.setFont(grid.font());
    box.resize(box.sizeHint());
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.frame = true;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    return box.style()->subControlRect(QStyle::CC_SpinBox, &option,
                                       up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, &box);
}

struct ArrowCase {
    const char* name;
    unsigned row;
    unsigned col;
    bool up;
};

class DesktopSpinArrows : public DesktopLibraryTest,
                          public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DesktopSpinArrows, AreTheStylesButtonsInsideTheCell) {
    const ArrowCase& c = GetParam();
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    run.Run(
        dialog, {[&c](DesktopRun& r) {
            CDesktopGridWidget& grid = r.Grid();
            const QRect arrow = grid.SpinArrowRect(c.row, c.col, c.up);
            const QRect cell = grid.CellRect(c.row, c.col);
            const QRect own = StyleSpinButton(grid, c.up);
            EXPECT_TRUE(cell.contains(arrow))
                << "the arrow stays inside the cell: " << arrow.x() << "," << arrow.y() << " "
                << arrow.width() << "x" << arrow.height() << " in " << cell.x() << "," << cell.y()
                << " " << cell.width() << "x" << cell.height();
            EXPECT_GE(arrow.width(), own.width());
            // The template gives the cell its height: the two arrows share it as the
            // style's own spin box shares its inside.
            EXPECT_GE(arrow.height() * 2, cell.height() - 2);
            const QString before =
                QString::fromStdString(grid.Grid().GetValueRowCol(c.row, c.col).str());
            const QPoint middle = arrow.center();
            QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, middle);
            grid.Grid().TransferCurrentCell();
            const double was = before.toDouble();
            const double now =
                QString::fromStdString(grid.Grid().GetValueRowCol(c.row, c.col).str()).toDouble();
            EXPECT_EQ(now, c.up ? was + 1 : was - 1);
        }});
}

INSTANTIATE_TEST_SUITE_P(Cells, DesktopSpinArrows,
                         ::testing::Values(ArrowCase{"UpperLimitUp", 1, 2, true},
                                           ArrowCase{"UpperLimitDown", 1, 2, false},
                                           ArrowCase{"LowerLimitUp", 3, 1, true},
                                           ArrowCase{"LowerLimitDown", 3, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
