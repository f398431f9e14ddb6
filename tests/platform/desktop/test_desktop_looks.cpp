// SPDX-License-Identifier: MIT
// What the library's dialogs show on the desktop, checked on the grabbed image where a
// person looks: caption and buttons, headers with units, inherited values grey and own
// values black on white, the disabled end cells, the header colour, the formula picture,
// and nothing clipped (every control inside the dialog, every text inside its place).
// The same cases run at 100% and, in a second run of this program, at 200% scale.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <ostream>

#include "dialogs/design_criteria_dlg.h"
#include "platform/desktop/desktop_controls.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/desktop/test_desktop_fixture.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

struct LookCase {
    const char* name;
    friend void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }
    CriteriaKind kind;
    UnitsSystem units;
    const char* scope;
    const char* caption;
    std::vector<std::string> headers; // columns 1 to 4, as the cells hold them
    int pictureId;
    bool inherited;
};

// A grabbed window, read at the places of its widgets.
class Grabbed {
public:
    explicit Grabbed(QWidget& window) : window_(window), image_(GrabWindow(window)) {}

    QColor At(QWidget& widget, QPoint point) const {
        const QPoint inWindow = widget.mapTo(&window_, point);
        const qreal scale = image_.devicePixelRatio();
        return image_.pixelColor(
            QPoint(static_cast<int>(inWindow.x() * scale), static_cast<int>(inWindow.y() * scale)));
    }
    // The darkest lightness in a rectangle of the widget, and how many pixels are darker
    // than `dark`.
    int Darkest(QWidget& widget, const QRect& area, int dark, int* darkCount) const {
        int darkest = 255;
        *darkCount = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int lightness = At(widget, QPoint(x, y)).lightness();
                darkest = std::min(darkest, lightness);
                *darkCount += lightness < dark ? 1 : 0;
            }
        }
        return darkest;
    }

private:
    QWidget& window_;
    QImage image_;
};

class DesktopLooks : public DesktopLibraryTest, public testing::WithParamInterface<LookCase> {};

void CheckLooks(DesktopRun& r, const LookCase& c) {
    CDesktopDialog& window = r.Top();
    const Grabbed grabbed(window);
    EXPECT_EQ(window.windowTitle().toStdString(), c.caption);

    // Every control inside the dialog; button and label texts inside their places.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) {
            continue;
        }
        EXPECT_TRUE(window.rect().contains(child->geometry())) << child->metaObject()->className();
        const QFontMetrics metrics(child->font());
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            EXPECT_LE(metrics.horizontalAdvance(button->text()), button->width() - 8)
                << button->text().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(child)) {
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
    EXPECT_EQ(r.Control(5)->isVisible(), std::string(c.scope) != "Global");

    CDesktopGridWidget& grid = r.Grid();
    const CGXGridCore& cells = grid.Grid();
    for (ROWCOL col = 1; col <= 4; ++col) {
        EXPECT_EQ(cells.GetValueRowCol(0, col).str(), c.headers[col - 1]) << col;
    }
    // Every cell's text inside its cell, beside its spin arrows.
    for (ROWCOL row = 0; row <= cells.GetRowCount(); ++row) {
        for (ROWCOL col = 0; col <= cells.GetColCount(); ++col) {
            const QRect cell = grid.CellRect(row, col);
            ASSERT_FALSE(cell.isEmpty()) << row << ',' << col;
            EXPECT_TRUE(grid.rect().contains(cell)) << row << ',' << col;
            const QFontMetrics metrics(grid.CellFont(cells.ComposedStyle(row, col)));
            const int room = cell.width() - 6 - grid.SpinRect(row, col).width();
            const QStringList lines =
                QString::fromStdString(cells.GetValueRowCol(row, col).str()).split('\n');
            for (const QString& line : lines) {
                EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
            }
            EXPECT_LE(metrics.height() * lines.size(), cell.height()) << row << ',' << col;
        }
    }

    // The header colour; white behind enabled data cells, grey behind the disabled ends.
    const auto background = [&](ROWCOL row, ROWCOL col) {
        return grabbed.At(grid, grid.CellRect(row, col).topLeft() + QPoint(2, 2));
    };
    EXPECT_EQ(background(0, 3), QColor(255, 255, 191));
    EXPECT_EQ(background(3, 0), QColor(255, 255, 191));
    EXPECT_EQ(background(3, 3), QColor(Qt::white));
    EXPECT_NE(background(1, 1), QColor(Qt::white));
    EXPECT_NE(background(5, 2), QColor(Qt::white));
    EXPECT_EQ(background(1, 1), background(5, 2));

    // Range 3's parameter A: grey when inherited, black when the object's own.
    int darkCount = 0;
    const QRect text = grid.CellRect(3, 3).adjusted(2, 2, -2, -2);
    const int darkest = grabbed.Darkest(grid, text, 128, &darkCount);
    if (c.inherited) {
        EXPECT_GT(darkest, 128) << "inherited text is grey";
        EXPECT_LT(darkest, 230) << "there is text";
    } else {
        EXPECT_LT(darkest, 64) << "own text is black";
    }

    // The formula picture is drawn.
    auto* picture = qobject_cast<CDesktopPicture*>(r.Control(c.pictureId));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsValid());
    grabbed.Darkest(*picture, picture->rect().adjusted(1, 1, -1, -1), 100, &darkCount);
    EXPECT_GT(darkCount, 100) << "the formula's strokes";
}

TEST_P(DesktopLooks, ShowsWhatThePersonMustSee) {
    const LookCase& c = GetParam();
    DesktopRun run;
    const auto check = [&c](DesktopRun& r) { CheckLooks(r, c); };
    if (c.kind == CriteriaKind::Pressure) {
        CDesignPresDlg dialog(CkvString("V-1"), 1, c.units, CkvString(c.scope));
        dialog.SetResetHidden(std::string(c.scope) == "Global" ? 1 : 0);
        run.Run(dialog, {check});
        return;
    }
    CDesignTempDlg dialog(CkvString("V-1"), 1, c.units, CkvString(c.scope));
    dialog.SetResetHidden(std::string(c.scope) == "Global" ? 1 : 0);
    run.Run(dialog, {check});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DesktopLooks,
    testing::Values(
        LookCase{"PressureEnglish",
                 CriteriaKind::Pressure,
                 English,
                 DefaultScope,
                 "Design Pressure Specifications",
                 {"Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B \n(PSIA)"},
                 1001,
                 true},
        LookCase{"PressureMetric",
                 CriteriaKind::Pressure,
                 Metric,
                 DefaultScope,
                 "Design Pressure Specifications",
                 {"Lower Limit (KPA)", "Upper Limit (KPA)", "Param A", "Param B \n(KPA)"},
                 1001,
                 true},
        LookCase{"TemperatureEnglish",
                 CriteriaKind::Temperature,
                 English,
                 DefaultScope,
                 "Design Temperature Specifications",
                 {"Lower Limit (DEG F)", "Upper Limit (DEG F)", "Param A", "Param B \n(DEG F)"},
                 1009,
                 true},
        LookCase{"PressureGlobalOwnValues",
                 CriteriaKind::Pressure,
                 English,
                 "Global",
                 "Design Pressure Specifications",
                 {"Lower Limit (PSIA)", "Upper Limit (PSIA)", "Param A", "Param B \n(PSIA)"},
                 1001,
                 false}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

} // namespace
