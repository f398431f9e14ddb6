// SPDX-License-Identifier: MIT
// The dialog templates of the library: the design pressure and design temperature
// dialogs (129, 134), Delete Range (132) and the test dialog (133), every control with
// its id, kind, text, place, size and styles. Places and sizes are in dialog units.
#include <string>
#include <utility>

#include "criteria/criteria_kind.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/library_resources.h"
#include "platform/framework/afx_template_builder.h"

namespace {

// A button without WS_VISIBLE is created hidden, and one with WS_DISABLED is greyed and takes no
// input until code enables it.
constexpr DWORD ShownButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DisabledButton = WS_VISIBLE | WS_DISABLED | WS_TABSTOP;
// Add and Delete use this style, so they start neither seen nor usable; enabling one does not show
// it, because WS_VISIBLE is a separate bit.
constexpr DWORD HiddenDisabledButton = WS_DISABLED | WS_TABSTOP;

// Where the controls that differ between the two criteria dialogs stand.
struct CriteriaDialogPlaces {
    // Only the top of the grid varies. Its left edge 7, width 382 and height 110 are the same in
    // both dialogs, so it ends at 66 + 110 = 176 for pressure and 64 + 110 = 174 for temperature,
    // inside the dialog height of 183.
    int gridY;
    int pictureX, pictureY, pictureWidth, pictureHeight;
    DWORD pictureExStyle;
    int designLegendX, designLegendY, designLegendWidth;
    int operatingLegendX, operatingLegendY, operatingLegendWidth;
};

// The values fill the fields by position: 66 is gridY, 125, 27, 149, 34 the picture's rectangle, 0
// its extended style, then x, y and width of the design legend and of the operating legend. The
// fields are nearly all plain integers, so a value put in the wrong place would still compile.
constexpr CriteriaDialogPlaces PressurePlaces{66, 125, 27, 149, 34, 0, 279, 35, 70, 279, 45, 79};
constexpr CriteriaDialogPlaces TemperaturePlaces{64,  123, 25, 150, 34, WS_EX_TRANSPARENT,
                                                 287, 31,  83, 287, 41, 92};

// A criteria dialog: its texts and ids from the table of kinds, its places from above.
CDialogTemplate CriteriaDialog(CriteriaKind kind) {
    // The ids of the picture and the legends come from the kind as well, whereas the buttons and
    // the grid have the same ids in both dialogs.
    const KindTraits& traits = KindTable(kind);
    // Any kind other than Pressure gets the temperature places, so a new kind needs its own case
    // here.
    const CriteriaDialogPlaces& places =
        kind == CriteriaKind::Pressure ? PressurePlaces : TemperaturePlaces;
    constexpr int ButtonWidth = 50;
    constexpr int ButtonHeight = 14;
    constexpr int LegendHeight = 8;
    using Kind = DialogControlKind;

    // Both kinds share this size. The grid runs from 7 to 7 + 382 = 389, which leaves a margin of
    // 7 on the right as on the left.
    CDialogTemplate dialog = DialogTemplate(traits.dialogResource, traits.caption, 396, 183);
    // The top row steps by 58 units: 50 of button and a gap of 8. The picture must stay clear of
    // the grid below it: for pressure it ends at 27 + 34 = 61 with the grid at 66, for temperature
    // at 25 + 34 = 59 with the grid at 64. The legends start to the right of the picture, which
    // ends at 125 + 149 = 274 and 123 + 150 = 273.
    dialog.controls = {
        DialogControl(IDOK, Kind::PushButton, "OK", 7, 7, ButtonWidth, ButtonHeight, ShownButton),
        DialogControl(IDCANCEL, Kind::PushButton, "Cancel", 65, 7, ButtonWidth, ButtonHeight,
                      ShownButton),
        DialogControl(ResetButtonId, Kind::PushButton, "Reset", 123, 7, ButtonWidth, ButtonHeight,
                      DisabledButton),
        DialogControl(PrintButtonId, Kind::PushButton, "Print", 181, 7, ButtonWidth, ButtonHeight,
                      ShownButton),
        DialogControl(AddButtonId, Kind::PushButton, "Add", 7, 26, ButtonWidth, ButtonHeight,
                      HiddenDisabledButton),
        DialogControl(DeleteButtonId, Kind::PushButton, "Delete", 66, 26, ButtonWidth, ButtonHeight,
                      HiddenDisabledButton),
        WithClassName(DialogControl(GridControlId, Kind::Custom, "", 7, places.gridY, 382, 110,
                                    WS_VISIBLE | WS_BORDER),
                      "GXWnd"),
        WithBitmap(DialogControl(traits.formulaControl, Kind::StaticPicture, "", places.pictureX,
                                 places.pictureY, places.pictureWidth, places.pictureHeight,
                                 WS_VISIBLE | SS_BITMAP, places.pictureExStyle),
                   traits.formulaBitmap),
        DialogControl(traits.designLegendControl, Kind::StaticText, traits.designLegend,
                      places.designLegendX, places.designLegendY, places.designLegendWidth,
                      LegendHeight, WS_VISIBLE | SS_LEFT),
        DialogControl(traits.operatingLegendControl, Kind::StaticText, traits.operatingLegend,
                      places.operatingLegendX, places.operatingLegendY, places.operatingLegendWidth,
                      LegendHeight, WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

CDialogTemplate DeleteRangeDialog() {
    using Kind = DialogControlKind;
    CDialogTemplate dialog = DialogTemplate(DeleteRangeDialogResource, "Delete Range", 123, 50);
    // The edit box must stand directly before the spin control: UDS_AUTOBUDDY takes the preceding
    // control as the buddy, and UDS_SETBUDDYINT then writes the spin position into it as text.
    // UDS_ALIGNRIGHT puts the spin at the buddy's right edge. ES_NUMBER keeps typed text to digits
    // but sets no range.
    dialog.controls = {
        DialogControl(RangeEditId, Kind::EditBox, "", 55, 7, 22, 14,
                      WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
                      WS_EX_RIGHT),
        WithClassName(DialogControl(RangeSpinId, Kind::UpDown, "Spin1", 76, 7, 11, 14,
                                    WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                                        UDS_ARROWKEYS),
                      "msctls_updown32"),
        DialogControl(IDOK, Kind::DefaultPushButton, "OK", 7, 27, 50, 14,
                      WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
        DialogControl(IDCANCEL, Kind::PushButton, "Cancel", 63, 27, 50, 14,
                      WS_VISIBLE | WS_TABSTOP),
        DialogControl(RangeLabelId, Kind::StaticText, "Delete Range:", 7, 10, 47, 8,
                      WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

CDialogTemplate TestDialog() {
    CDialogTemplate dialog = DialogTemplate(TestDialogResource, "Test", 107, 29);
    // OK is the one button here, and as the default button it also answers Enter.
    dialog.controls = {
        DialogControl(IDOK, DialogControlKind::DefaultPushButton, "OK", 30, 7, 50, 14,
                      WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
    };
    return dialog;
}

} // namespace

// The templates go in by ascending resource id: 129, 132, 133, 134. TolvexModuleState reaches this
// through AddTolvexResources once, when it first builds the state.
void AddDialogTemplates(CResourceSet& resources) {
    resources.AddDialogTemplate(CriteriaDialog(CriteriaKind::Pressure));
    resources.AddDialogTemplate(DeleteRangeDialog());
    resources.AddDialogTemplate(TestDialog());
    resources.AddDialogTemplate(CriteriaDialog(CriteriaKind::Temperature));
}
