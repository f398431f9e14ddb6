// SPDX-License-Identifier: MIT
// The library's dialogs worked on the desktop as a person works them, by keyboard and
// mouse on the real widgets (offscreen): an edit stored and its neighbour following, a
// refused entry, Reset absent for "Global", Delete Range's bounds and its integer
// message, the test dialog opening the pressure dialog, Print, the close box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

#include "dialogs/delete_range_dlg.h"
#include "dialogs/design_criteria_dlg.h"
#include "host/report/report_core.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/desktop/test_desktop_fixture.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_core.h"
#include <QTest>
#include <tolvex/entry/tolvex_exports.h>

namespace {

// Compared with the whole box text, so the wording must match to the letter, including the two
// spaces after the full stop.
constexpr const char* RefusedEntry =
    "Value entered is not a valid number.  Please enter a numeric value.";

// Fixes the kind to pressure, so a test names only the column and the range, and reads the store
// under the same name the dialog is expected to write.
std::string Attribute(RangeColumn column, int range) {
    return RangeAttributeName(CriteriaKind::Pressure, column, range);
}

using DesktopStories = DesktopLibraryTest;

// Grid rows are range numbers and columns 1 to 4 are lower limit, upper limit, parameter A and
// parameter B. Cell (3, 1) is therefore range 3's lower limit, and (2, 2) the upper limit of the
// range before it. The two must stay equal, so typing 140 into the first has to change the second.
TEST_F(DesktopStories, ATypedLowerLimitIsStoredAndTheUpperLimitBeforeItFollows) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    const int result = run.Run(dialog, {
                                           [](DesktopRun& r) { r.ClickCell(3, 1); },
                                           [](DesktopRun& r) { r.Type("140"); },
                                           [](DesktopRun& r) { r.Key(Qt::Key_Return); },
                                           [](DesktopRun& r) {
                                               // Checked before OK is clicked: the neighbour must
                                               // follow when Return commits the edit, not only when
                                               // the dialog stores its values.
                                               const CGXGridCore& grid = r.Grid().Grid();
                                               EXPECT_FALSE(grid.IsEditing());
                                               EXPECT_EQ(grid.GetValueRowCol(2, 2).str(), "140");
                                               r.ClickButton(IDOK);
                                           },
                                       });
    EXPECT_EQ(result, IDOK);
    // No box may have appeared on the way: 140 has to be accepted silently.
    EXPECT_TRUE(run.Boxes().empty());
    // The grid showed both values already; these two lines prove that OK wrote the neighbour as
    // well as the typed cell.
    EXPECT_EQ(ShownValue("V-1", Attribute(RangeColumn::Lower, 3)), "140");
    EXPECT_EQ(ShownValue("V-1", Attribute(RangeColumn::Upper, 2)), "140");
}

// Return on "abc" brings up a message box, which must be answered in a step of its own before the
// editor can be examined. After that two Escapes are needed: one for the edit, one for the dialog.
TEST_F(DesktopStories, LettersInACellAreRefusedTheEditorStaysAndEscapeStoresNothing) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    const int result =
        run.Run(dialog, {
                            [](DesktopRun& r) { r.ClickCell(3, 3); },
                            [](DesktopRun& r) { r.Type("abc"); },
                            [](DesktopRun& r) { r.Key(Qt::Key_Return); },
                            [](DesktopRun& r) {
                                // An ASSERT inside a step leaves only that lambda; the later steps
                                // and the checks after Run are not skipped by it.
                                ASSERT_NE(DesktopRun::OpenBox(), nullptr);
                                r.AnswerBox();
                            },
                            [](DesktopRun& r) {
                                CDesktopGridWidget& grid = r.Grid();
                                EXPECT_TRUE(grid.Grid().IsEditing());
                                EXPECT_TRUE(grid.Editor()->isVisible());
                                // The editor and the cell differ here on purpose: the refused text
                                // stays for the person to correct, while the grid's value is still
                                // the one from before the edit.
                                EXPECT_EQ(grid.Editor()->text(), "abc");
                                EXPECT_EQ(grid.Grid().GetValueRowCol(3, 3).str(), "10.000000");
                                // With an edit open, Escape gives up the edit only. The next step
                                // relies on the dialog still being there, and its own Escape then
                                // ends the dialog with IDCANCEL.
                                r.Key(Qt::Key_Escape);
                            },
                            [](DesktopRun& r) {
                                EXPECT_FALSE(r.Grid().Grid().IsEditing());
                                EXPECT_TRUE(r.Grid().Editor()->isHidden());
                                r.Key(Qt::Key_Escape);
                            },
                        });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(run.Boxes().size(), 1u);
    EXPECT_EQ(run.Boxes()[0], RefusedEntry);
    EXPECT_EQ(ShownValue("V-1", KindTable(CriteriaKind::Pressure).countAttribute), "5");
    // The inherited mark is the real test that nothing was stored: a value written on the object
    // itself would clear it, even if the number were the same.
    const std::optional<KvSeenAttribute> seen =
        store.Seen("V-1", Attribute(RangeColumn::ParamA, 3));
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->inherited);
}

// The steps build on one another: the spin must leave no edit open, so that Right moves the
// current cell from column 2 to 3 instead of moving a text cursor, and F2 then opens the editor
// there.
TEST_F(DesktopStories, TheKeyboardMovesEditsAndSpinsAsOnTheTerminal) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    run.Run(dialog, {
                        [](DesktopRun& r) { r.ClickCell(2, 2); },
                        [](DesktopRun& r) { r.Key(Qt::Key_Down, Qt::AltModifier); },
                        [](DesktopRun& r) {
                            // The spin commits at once: range 3's lower limit followed.
                            const CGXGridCore& grid = r.Grid().Grid();
                            EXPECT_EQ(grid.GetValueRowCol(2, 2).str(), "114");
                            EXPECT_EQ(grid.GetValueRowCol(3, 1).str(), "114");
                            r.Key(Qt::Key_Right);
                        },
                        [](DesktopRun& r) {
                            ROWCOL row = 0;
                            ROWCOL col = 0;
                            r.Grid().Grid().GetCurrentCell(&row, &col);
                            EXPECT_EQ(row, 2u);
                            EXPECT_EQ(col, 3u);
                            r.Key(Qt::Key_F2);
                        },
                        [](DesktopRun& r) {
                            EXPECT_TRUE(r.Grid().Grid().IsEditing());
                            // F2 keeps the cell's text and puts the cursor at its end. Backspace
                            // and "5" thus turn "10.000000" into "10.00000" and then "10.000005";
                            // were the text selected, the result would be "5".
                            EXPECT_EQ(r.Grid().Editor()->text(), "10.000000");
                            r.Key(Qt::Key_Backspace);
                            r.Type("5");
                            r.Key(Qt::Key_Tab); // commits and leaves the grid
                        },
                        [](DesktopRun& r) {
                            EXPECT_EQ(r.Grid().Grid().GetValueRowCol(2, 3).str(), "10.000005");
                            EXPECT_FALSE(r.Grid().hasFocus());
                            // Tab goes on from the grid to the OK button. It is asked of the
                            // dialog's own focus record, which must agree with the widget focus
                            // checked above.
                            EXPECT_EQ(r.Top().Dialog().GetFocusedControl()->GetDlgCtrlID(), IDOK);
                            // Tab has already ended the edit, so a single Escape is enough to
                            // close the dialog.
                            r.Key(Qt::Key_Escape);
                        },
                    });
}

// Control 5 is Reset. Each scope gets a fresh run and dialog, and the hidden flag is set before
// Run, because the step looks at the buttons as the dialog opens.
TEST_F(DesktopStories, ResetIsAbsentForGlobalAndUsableElsewhere) {
    for (const char* scope : {"Global", DefaultScope}) {
        SCOPED_TRACE(scope);
        DesktopRun run;
        CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(scope));
        dialog.SetResetHidden(std::string(scope) == "Global" ? 1 : 0);
        const bool global = std::string(scope) == "Global";
        run.Run(dialog, {[global](DesktopRun& r) {
                    QWidget* reset = r.Control(5);
                    ASSERT_NE(reset, nullptr);
                    EXPECT_EQ(reset->isVisible(), !global);
                    EXPECT_EQ(reset->isEnabled(), !global);
                    EXPECT_TRUE(r.Control(3)->isHidden()); // Add and Delete stay hidden
                    EXPECT_TRUE(r.Control(4)->isHidden());
                }});
    }
}

// The dialog is built with 2, the highest number its arrows may reach; 1 is the lowest. The limits
// bind the arrows but not typing, as the 7 at the end shows.
TEST_F(DesktopStories, DeleteRangeKeepsItsArrowsInBoundsAndAsksForAnInteger) {
    DesktopRun run;
    CDeleteRangeDlg dialog(2);
    // Looks the field up afresh at each use and gives null if control 1003 is not a line edit.
    const auto edit = [](DesktopRun& r) { return qobject_cast<QLineEdit*>(r.Control(1003)); };
    const auto clickArrow = [](DesktopRun& r, bool up) {
        QWidget* arrows = r.Control(1002);
        // One widget holds both arrows, so the height of the click picks the direction: 2 pixels
        // from the top for up, near the bottom for down. With a height of 20 these are y = 2 and y
        // = 17.
        const QPoint at(arrows->width() / 2, up ? 2 : arrows->height() - 3);
        QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, at);
    };
    const int result = run.Run(dialog, {
                                           [&](DesktopRun& r) {
                                               EXPECT_EQ(edit(r)->text(), "1");
                                               clickArrow(r, false);
                                               // Down at the lowest number must stay at 1 and not
                                               // wrap round.
                                               EXPECT_EQ(edit(r)->text(), "1");
                                               clickArrow(r, true);
                                               clickArrow(r, true);
                                               // Two clicks up from 1 give 2, not 3: the second is
                                               // stopped at the limit.
                                               EXPECT_EQ(edit(r)->text(), "2");
                                               edit(r)->setFocus();
                                               r.Key(Qt::Key_Down);
                                               EXPECT_EQ(edit(r)->text(), "1");
                                               // Puts the cursor behind the "1" with nothing
                                               // selected, so that "x" could only be added and
                                               // Backspace then removes exactly that digit.
                                               r.Key(Qt::Key_End);
                                               r.Type("x"); // digits only: refused
                                               EXPECT_EQ(edit(r)->text(), "1");
                                               r.Key(Qt::Key_Backspace);
                                               EXPECT_EQ(edit(r)->text(), "");
                                               // Return with an empty field asks for OK. No integer
                                               // can be read from it, so a message comes up and the
                                               // dialog has to stay open, which the step after the
                                               // answer checks.
                                               r.Key(Qt::Key_Return);
                                           },
                                           [](DesktopRun& r) { r.AnswerBox(); },
                                           [&](DesktopRun& r) {
                                               EXPECT_FALSE(r.Top().Dialog().HasEnded());
                                               r.Type("7");
                                               r.ClickButton(IDOK);
                                           },
                                       });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.rangeNumber, 7);
    ASSERT_EQ(run.Boxes().size(), 1u);
    // Only the word is looked for, so the rest of the message may change freely.
    EXPECT_NE(run.Boxes()[0].find("integer"), std::string::npos) << run.Boxes()[0];
}

TEST_F(DesktopStories, TheTestDialogsOkOpensThePressureDialogInMetricUnits) {
    DesktopRun run;
    CGReportCore reportCore(1, nullptr);
    // The export is found by name and cast to its function type, which the compiler cannot check:
    // the type must match the library's real signature. The null test comes before the call.
    const auto test =
        reinterpret_cast<DesignCritTestFunction>(DesktopLibraryExport("design_crit_test"));
    ASSERT_NE(test, nullptr);
    std::string caption;
    std::string header;
    // Call is used instead of Run because the function opens its dialogs itself. Return accepts
    // the test dialog, the pressure dialog then is the top one, and Escape closes it so that the
    // function can return.
    run.Call([&] { test(nullptr, nullptr, nullptr, 0, &reportCore); },
             {
                 [](DesktopRun& r) { r.Key(Qt::Key_Return); },
                 [&](DesktopRun& r) {
                     // Copied out while the window exists, since the checks come after the call,
                     // when the dialog is gone.
                     caption = r.Top().windowTitle().toStdString();
                     header = r.Grid().Grid().GetValueRowCol(0, 1).str();
                     r.Key(Qt::Key_Escape);
                 },
             });
    EXPECT_EQ(caption, "Design Pressure Specifications");
    EXPECT_EQ(header, "Lower Limit (KPA)");
    // Neither of the two dialogs may be left open once the function has returned.
    EXPECT_EQ(run.System().Topmost(), nullptr);
}

// The message is the only source of the file's path, so the test takes the path from its text and
// then looks for the file on disk.
TEST_F(DesktopStories, PrintWritesAPdfAndSaysWhereItWent) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    run.Run(dialog, {
                        [](DesktopRun& r) { r.ClickButton(6); },
                        [](DesktopRun& r) {
                            QMessageBox* box = DesktopRun::OpenBox();
                            ASSERT_NE(box, nullptr);
                            bool offersFolder = false;
                            for (QAbstractButton* button : box->buttons()) {
                                offersFolder = offersFolder || button->text().contains("Folder");
                            }
                            EXPECT_TRUE(offersFolder);
                            r.AnswerBox();
                        },
                        [](DesktopRun& r) { r.Key(Qt::Key_Escape); },
                    });
    ASSERT_EQ(run.Boxes().size(), 1u);
    const std::string said = run.Boxes()[0];
    const std::string prefix = "The printout was saved as ";
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with the prefix".
    ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
    // Everything behind the prefix is taken as the path; words added after it in the message would
    // spoil the extension and file checks.
    const std::filesystem::path pdf = said.substr(prefix.size());
    EXPECT_EQ(pdf.extension(), ".pdf");
    EXPECT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
}

// The window is closed while "99" is still in the open editor, with no Return before it. The
// unfinished edit must neither hold up the closing nor reach the store.
TEST_F(DesktopStories, TheCloseBoxIsCancel) {
    DesktopRun run;
    CDesignPresDlg dialog(CkvString("V-1"), 1, English, CkvString(DefaultScope));
    const int result = run.Run(dialog, {
                                           [](DesktopRun& r) { r.ClickCell(3, 3); },
                                           [](DesktopRun& r) { r.Type("99"); },
                                           [](DesktopRun& r) { r.Top().close(); },
                                       });
    EXPECT_EQ(result, IDCANCEL);
    const std::optional<KvSeenAttribute> seen =
        store.Seen("V-1", Attribute(RangeColumn::ParamA, 3));
    // Guards the next line: reading an empty optional would be undefined behaviour.
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->inherited);
}

} // namespace
