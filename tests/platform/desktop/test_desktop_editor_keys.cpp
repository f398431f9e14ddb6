// SPDX-License-Identifier: MIT
// Keys that come while a cell is being edited on the desktop (offscreen, the real
// widgets through QtTest): a modifier or a lock key alone, the editor's own chords, a
// paste and typed characters that need Shift. Each leaves the edit going with the text
// the person sees, and Enter then commits that text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

#include "dialogs/design_criteria_dlg.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/desktop/test_desktop_fixture.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

// Range 2's parameter A: its row and column in the grid.
constexpr unsigned Row = 2;
constexpr unsigned ParamACol = 3;

// One key as a person strikes it; QtTest presses the modifiers first, each a key of its own.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    char typed = 0; // the character the key types, when it types one
};

struct EditorKeyCase {
    const char* name;
    std::vector<Stroke> strokes; // after "5" was typed into the cell
    const char* clipboard;       // what a paste finds there
    const char* shown;           // the editor's text afterwards
};

void PrintTo(const EditorKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopEditorKeys : public DesktopLibraryTest,
                          public testing::WithParamInterface<EditorKeyCase> {};

void Strike(DesktopRun& run, const Stroke& stroke) {
    if (stroke.typed != 0) {
        QTest::keyClick(run.Focused(), stroke.typed, stroke.modifiers);
        return;
    }
    QTest::keyClick(run.Focused(), stroke.key, stroke.modifiers);
}

TEST_P(DesktopEditorKeys, KeepTheEditGoing) {
    const EditorKeyCase& c = GetParam();
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    run.Run(dialog, {
                        [](DesktopRun& r) { r.ClickCell(Row, ParamACol); },
                        [](DesktopRun& r) { r.Type("5"); },
                        [&c](DesktopRun& r) {
                            for (const Stroke& stroke : c.strokes) {
                                Strike(r, stroke);
                            }
                        },
                        [&c](DesktopRun& r) {
                            CDesktopGridWidget& grid = r.Grid();
                            EXPECT_TRUE(grid.Grid().IsEditing());
                            EXPECT_TRUE(grid.Editor()->isVisible());
                            EXPECT_EQ(grid.Editor()->text().toStdString(), c.shown);
                            EXPECT_EQ(grid.Grid().GetEditText().str(), c.shown);
                            // Further typing still goes to the cell.
                            r.Key(Qt::Key_End);
                            r.Type("0");
                            EXPECT_EQ(grid.Editor()->text().toStdString(),
                                      std::string(c.shown) + "0");
                            r.Key(Qt::Key_Backspace);
                            r.Key(Qt::Key_Return);
                        },
                        [&c](DesktopRun& r) {
                            const CGXGridCore& grid = r.Grid().Grid();
                            EXPECT_FALSE(grid.IsEditing());
                            EXPECT_EQ(grid.GetValueRowCol(Row, ParamACol).str(), c.shown);
                        },
                    });
    EXPECT_TRUE(run.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesktopEditorKeys,
    testing::Values(
        EditorKeyCase{"ShiftAlone", {{Qt::Key_Shift}}, "", "5"},
        EditorKeyCase{"ControlAlone", {{Qt::Key_Control}}, "", "5"},
        EditorKeyCase{"AltAlone", {{Qt::Key_Alt}}, "", "5"},
        EditorKeyCase{"MetaAlone", {{Qt::Key_Meta}}, "", "5"},
        EditorKeyCase{"CapsLockOnAndOff", {{Qt::Key_CapsLock}, {Qt::Key_CapsLock}}, "", "5"},
        EditorKeyCase{"NumLock", {{Qt::Key_NumLock}}, "", "5"},
        EditorKeyCase{"ControlA", {{Qt::Key_A, Qt::ControlModifier}}, "", "5"},
        EditorKeyCase{"ControlAThenTyping",
                      {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_7, Qt::NoModifier, '7'}},
                      "",
                      "7"},
        EditorKeyCase{"ControlVPastes", {{Qt::Key_V, Qt::ControlModifier}}, "25", "525"},
        EditorKeyCase{"ControlVEmptyClipboard", {{Qt::Key_V, Qt::ControlModifier}}, "", "5"},
        EditorKeyCase{"ControlZ", {{Qt::Key_Z, Qt::ControlModifier}}, "", "5"},
        EditorKeyCase{"ShiftF10", {{Qt::Key_F10, Qt::ShiftModifier}}, "", "5"},
        EditorKeyCase{"TypedExponent",
                      {{Qt::Key_1, Qt::NoModifier, '1'},
                       {Qt::Key_E, Qt::ShiftModifier, 'E'},
                       {Qt::Key_5, Qt::NoModifier, '5'}},
                      "",
                      "51E5"},
        EditorKeyCase{
            "TypedPlusSign", {{Qt::Key_Home}, {Qt::Key_Plus, Qt::ShiftModifier, '+'}}, "", "+5"}),
    [](const testing::TestParamInfo<EditorKeyCase>& info) { return std::string(info.param.name); });

} // namespace
