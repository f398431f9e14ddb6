// SPDX-License-Identifier: MIT
// The library's resources: every control of the four dialogs with its id, kind, text,
// place, size and styles, the formula bitmaps, the string table and the version.
#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "dialogs/library_resources.h"
#include "support/case_name.h"

namespace {

using Kind = DialogControlKind;

// The tests compare the registered resources, field by field, with tables of expected values, and
// open no dialog. One suite checks a dialog's frame and the exact order of its controls, another
// looks up single controls by id, and the rest cover bitmaps, strings and version values. The
// first two complement each other: a lookup by id would not notice an extra control or a changed
// order, which the order list does. A change to a template therefore needs a matching change in
// the rows here.
struct DialogCase {
    int id;
    const char* caption;
    int width, height;
    std::vector<int> controlOrder;
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << "dialog " << c.id;
}

class DialogHeaders : public DialogTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogHeaders, HaveCaptionSizeFontStyleAndControlsInResourceOrder) {
    const DialogCase& c = GetParam();
    const CDialogTemplate* dialog = module.GetResources().FindDialogTemplate(c.id);
    // Stops the test when the template is missing, since the lines below go through the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, c.caption);
    EXPECT_EQ(dialog->width, c.width);
    EXPECT_EQ(dialog->height, c.height);
    EXPECT_EQ(dialog->fontName, "MS Sans Serif");
    EXPECT_EQ(dialog->fontSize, 8);
    // Compared as a whole, so an added style bit fails just as a missing one does.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    std::vector<int> order;
    for (const CDialogControlTemplate& control : dialog->controls) {
        order.push_back(control.id);
    }
    // Order matters at run time too, because Windows tabs through controls in template order.
    EXPECT_EQ(order, c.controlOrder);
}

// The criteria dialogs list Reset and Print (5, 6) before the hidden Add and Delete (3, 4), so the
// ids are not in ascending order.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogHeaders,
    testing::Values(DialogCase{129,
                               "Design Pressure Specifications",
                               396,
                               183,
                               {1, 2, 5, 6, 3, 4, 1000, 1001, 1005, 1006}},
                    DialogCase{134,
                               "Design Temperature Specifications",
                               396,
                               183,
                               {1, 2, 5, 6, 3, 4, 1000, 1009, 1007, 1008}},
                    DialogCase{132, "Delete Range", 123, 50, {1003, 1002, 1, 2, 1004}},
                    DialogCase{133, "Test", 107, 29, {1}}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.id, c.caption);
    });

// Rows may leave out the last three fields. They are positional, so a row that needs a class name
// or a bitmap must also write the fields before it, such as the 0 for exStyle in the grid rows.
struct ControlCase {
    int dialog;
    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;
    DWORD style;
    DWORD exStyle = 0;
    const char* className = "";
    // Id of the bitmap resource a picture control shows; 0 for the other controls.
    int bitmap = 0;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << "dialog " << c.dialog << " control " << c.id;
}

constexpr DWORD Shown = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD ShownDisabled = WS_VISIBLE | WS_DISABLED | WS_TABSTOP;
// Without WS_VISIBLE the button is hidden. This is only the starting state: the dialog later
// enables Add and Delete to suit the range count, and they stay hidden.
constexpr DWORD HiddenDisabled = WS_DISABLED | WS_TABSTOP;
// SS_LEFT is zero, so it adds no bit and only documents the alignment.
constexpr DWORD Legend = WS_VISIBLE | SS_LEFT;
constexpr DWORD Grid = WS_VISIBLE | WS_BORDER;
constexpr DWORD Picture = WS_VISIBLE | SS_BITMAP;

class DialogControls : public DialogTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(DialogControls, StandWhereAndAsTheDialogResourceSays) {
    const ControlCase& c = GetParam();
    const CDialogTemplate* dialog = module.GetResources().FindDialogTemplate(c.dialog);
    ASSERT_NE(dialog, nullptr);
    // Stays null when no control has the id, which the assertion after the loop turns into a
    // failure. The loop does not stop at a match, so the last one would win if an id were
    // repeated.
    const CDialogControlTemplate* found = nullptr;
    for (const CDialogControlTemplate& control : dialog->controls) {
        if (control.id == c.id) {
            found = &control;
        }
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->text, c.text);
    EXPECT_EQ(found->x, c.x);
    EXPECT_EQ(found->y, c.y);
    EXPECT_EQ(found->width, c.width);
    EXPECT_EQ(found->height, c.height);
    EXPECT_EQ(found->style, c.style);
    EXPECT_EQ(found->exStyle, c.exStyle);
    EXPECT_EQ(found->className, c.className);
    EXPECT_EQ(found->bitmapId, c.bitmap);
}

// The grid leaves the same margin on three sides: 7 + 382 + 7 gives the dialog's width of 396, and
// 66 + 110 + 7 its height of 183.
INSTANTIATE_TEST_SUITE_P(
    Pressure, DialogControls,
    testing::Values(
        ControlCase{129, 1, Kind::PushButton, "OK", 7, 7, 50, 14, Shown},
        ControlCase{129, 2, Kind::PushButton, "Cancel", 65, 7, 50, 14, Shown},
        ControlCase{129, 5, Kind::PushButton, "Reset", 123, 7, 50, 14, ShownDisabled},
        ControlCase{129, 6, Kind::PushButton, "Print", 181, 7, 50, 14, Shown},
        ControlCase{129, 3, Kind::PushButton, "Add", 7, 26, 50, 14, HiddenDisabled},
        ControlCase{129, 4, Kind::PushButton, "Delete", 66, 26, 50, 14, HiddenDisabled},
        ControlCase{129, 1000, Kind::Custom, "", 7, 66, 382, 110, Grid, 0, "GXWnd"},
        ControlCase{129, 1001, Kind::StaticPicture, "", 125, 27, 149, 34, Picture, 0, "", 131},
        ControlCase{129, 1005, Kind::StaticText, "DP = Design Pressure", 279, 35, 70, 8, Legend},
        ControlCase{129, 1006, Kind::StaticText, "OP = Operating Pressure", 279, 45, 79, 8,
                    Legend}),
    [](const auto& info) {
        const auto& c = info.param;
        // Texts can be empty or repeated, so the dialog and control ids are what keep the names
        // unique.
        return CaseName(c.dialog, c.id, c.text);
    });

// Close to the pressure dialog but not a copy: the grid starts at 64 instead of 66, the legends
// sit elsewhere, and the picture is transparent. The rows cannot be shared between the two.
INSTANTIATE_TEST_SUITE_P(
    Temperature, DialogControls,
    testing::Values(ControlCase{134, 1, Kind::PushButton, "OK", 7, 7, 50, 14, Shown},
                    ControlCase{134, 2, Kind::PushButton, "Cancel", 65, 7, 50, 14, Shown},
                    ControlCase{134, 5, Kind::PushButton, "Reset", 123, 7, 50, 14, ShownDisabled},
                    ControlCase{134, 6, Kind::PushButton, "Print", 181, 7, 50, 14, Shown},
                    ControlCase{134, 3, Kind::PushButton, "Add", 7, 26, 50, 14, HiddenDisabled},
                    ControlCase{134, 4, Kind::PushButton, "Delete", 66, 26, 50, 14, HiddenDisabled},
                    ControlCase{134, 1000, Kind::Custom, "", 7, 64, 382, 110, Grid, 0, "GXWnd"},
                    ControlCase{134, 1009, Kind::StaticPicture, "", 123, 25, 150, 34, Picture,
                                WS_EX_TRANSPARENT, "", 135},
                    ControlCase{134, 1007, Kind::StaticText, "DT = Design Temperature", 287, 31, 83,
                                8, Legend},
                    ControlCase{134, 1008, Kind::StaticText, "OT = Operating Temperature", 287, 41,
                                92, 8, Legend}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.dialog, c.id, c.text);
    });

// UDS_AUTOBUDDY pairs the spin with the control just before it, so the edit box 1003 must come
// before 1002 in the template, and UDS_SETBUDDYINT lets the spin write its number there. ES_NUMBER
// is what limits typing to digits. The spin begins at 76, one unit inside the box's right edge at
// 55 + 22 = 77.
INSTANTIATE_TEST_SUITE_P(
    DeleteRangeAndTest, DialogControls,
    testing::Values(
        ControlCase{132, 1003, Kind::EditBox, "", 55, 7, 22, 14,
                    WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, WS_EX_RIGHT},
        ControlCase{132, 1002, Kind::UpDown, "Spin1", 76, 7, 11, 14,
                    WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
                    0, "msctls_updown32"},
        ControlCase{132, 1, Kind::DefaultPushButton, "OK", 7, 27, 50, 14, Shown | BS_DEFPUSHBUTTON},
        ControlCase{132, 2, Kind::PushButton, "Cancel", 63, 27, 50, 14, Shown},
        ControlCase{132, 1004, Kind::StaticText, "Delete Range:", 7, 10, 47, 8, Legend},
        ControlCase{133, 1, Kind::DefaultPushButton, "OK", 30, 7, 50, 14,
                    Shown | BS_DEFPUSHBUTTON}),
    [](const auto& info) {
        const auto& c = info.param;
        return CaseName(c.dialog, c.id, c.text);
    });

TEST_F(DialogTest, TheCriteriaDialogsHaveNoDefaultButton) {
    // Both the kind and the style bit are checked, because a template could mark a default button
    // in either and leave the two out of step.
    for (const int id : {129, 134}) {
        for (const CDialogControlTemplate& control :
             module.GetResources().FindDialogTemplate(id)->controls) {
            EXPECT_NE(control.kind, Kind::DefaultPushButton) << id << "/" << control.id;
            // The bit is tested on static controls as well. That works because SS_LEFT is 0 and
            // SS_BITMAP is 0x0E, neither of which contains it; a centred text, SS_CENTER, has the
            // value 1 and would fail here.
            EXPECT_EQ(control.style & BS_DEFPUSHBUTTON, 0u) << id << "/" << control.id;
        }
    }
}

struct BitmapCase {
    int id;
    int width;
    // Only the start of the formula, so the rest of the text form can change without failing the
    // test.
    const char* formulaLine;
};

void PrintTo(const BitmapCase& c, std::ostream* out) {
    *out << "bitmap " << c.id;
}

class FormulaBitmaps : public DialogTest, public testing::WithParamInterface<BitmapCase> {};

TEST_P(FormulaBitmaps, AreRegisteredWithTheirSizeAndBothRenderings) {
    const BitmapCase& c = GetParam();
    const CBitmapResource* bitmap = module.GetResources().FindBitmap(c.id);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->widthPixels, c.width);
    // The same height for both pictures, so it is not part of the case.
    EXPECT_EQ(bitmap->heightPixels, 56);
    // A bitmap carries an SVG and a plain text form. The test looks for a marker in each, so
    // neither may be left empty.
    EXPECT_NE(bitmap->svg.find("<svg"), std::string::npos);
    EXPECT_NE(bitmap->textForm.find(c.formulaLine), std::string::npos) << bitmap->textForm;
}

// These are the ids that the picture controls 1001 and 1009 refer to in the rows above;
// renumbering a bitmap means changing both places.
INSTANTIATE_TEST_SUITE_P(Pictures, FormulaBitmaps,
                         testing::Values(BitmapCase{131, 223, "DP = OP * (1 +"},
                                         BitmapCase{135, 225, "DT = OT * (1 +"}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return CaseName(c.id);
                         });

TEST_F(DialogTest, StringTableNamesTheGridsStyleAndAttributes) {
    const std::pair<UINT, const char*> strings[] = {
        {1, "Spin Control Style"}, {2, "Type Specifier for Style"}, {138, "Location Information"}};
    for (const auto& [id, text] : strings) {
        CString loaded;
        // Goes through the framework's own loader instead of the resource set, so it also shows
        // that the string table can be reached that way.
        EXPECT_TRUE(AfxLoadString(id, loaded)) << id;
        EXPECT_EQ(loaded.str(), text);
    }
}

TEST_F(DialogTest, VersionInformationNamesTheLibrary) {
    const CResourceSet& resources = module.GetResources();
    EXPECT_EQ(resources.GetVersionValue("FileDescription"), "Design Criteria Extension Forms");
    EXPECT_EQ(resources.GetVersionValue("InternalName"), "Tolvex");
    // Compared with the library's constant and not a literal, so a new version needs no edit here,
    // but the resource and the constant must agree.
    EXPECT_EQ(resources.GetVersionValue("FileVersion"), TolvexVersion);
}

} // namespace
