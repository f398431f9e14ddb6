// The dialog templates of the library: the design pressure and design temperature
// dialogs (129, 134), Delete Range (132) and the test dialog (133), every control with
// its id, kind, text, place, size and styles. Places and sizes are in dialog units.
#include <string>
#include <utility>

#include "criteria/criteria_kind.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/library_resources.h"

namespace {

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr const char* DialogFont = "MS Sans Serif";
constexpr int DialogFontSize = 8;

constexpr DWORD ShownButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DisabledButton = WS_VISIBLE | WS_DISABLED | WS_TABSTOP;
constexpr DWORD HiddenDisabledButton = WS_DISABLED | WS_TABSTOP;

CDialogControlTemplate Control(int id, DialogControlKind kind, std::string text, int x, int y,
                               int width, int height, DWORD style, DWORD exStyle = 0) {
    CDialogControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = std::move(text);
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    control.style = style;
    control.exStyle = exStyle;
    return control;
}

CDialogControlTemplate WithClassName(CDialogControlTemplate control, const char* className) {
    control.className = className;
    return control;
}

CDialogControlTemplate WithBitmap(CDialogControlTemplate control, int bitmapId) {
    control.bitmapId = bitmapId;
    return control;
}

CDialogTemplate Dialog(int id, std::string caption, int width, int height) {
    CDialogTemplate dialog;
    dialog.id = id;
    dialog.caption = std::move(caption);
    dialog.width = width;
    dialog.height = height;
    dialog.fontName = DialogFont;
    dialog.fontSize = DialogFontSize;
    dialog.style = DialogStyle;
    return dialog;
}

// Where the controls that differ between the two criteria dialogs stand.
struct CriteriaDialogPlaces {
    int gridY;
    int pictureX, pictureY, pictureWidth, pictureHeight;
    DWORD pictureExStyle;
    int designLegendX, designLegendY, designLegendWidth;
    int operatingLegendX, operatingLegendY, operatingLegendWidth;
};

constexpr CriteriaDialogPlaces PressurePlaces{66, 125, 27, 149, 34, 0, 279, 35, 70, 279, 45, 79};
constexpr CriteriaDialogPlaces TemperaturePlaces{64,  123, 25, 150, 34, WS_EX_TRANSPARENT,
                                                 287, 31,  83, 287, 41, 92};

// A criteria dialog: its texts and ids from the table of kinds, its places from above.
CDialogTemplate CriteriaDialog(CriteriaKind kind) {
    const KindTraits& traits = KindTable(kind);
    const CriteriaDialogPlaces& places =
        kind == CriteriaKind::Pressure ? PressurePlaces : TemperaturePlaces;
    constexpr int ButtonWidth = 50;
    constexpr int ButtonHeight = 14;
    constexpr int LegendHeight = 8;
    using Kind = DialogControlKind;

    CDialogTemplate dialog = Dialog(traits.dialogResource, traits.caption, 396, 183);
    dialog.controls = {
        Control(IDOK, Kind::PushButton, "OK", 7, 7, ButtonWidth, ButtonHeight, ShownButton),
        Control(IDCANCEL, Kind::PushButton, "Cancel", 65, 7, ButtonWidth, ButtonHeight,
                ShownButton),
        Control(ResetButtonId, Kind::PushButton, "Reset", 123, 7, ButtonWidth, ButtonHeight,
                DisabledButton),
        Control(PrintButtonId, Kind::PushButton, "Print", 181, 7, ButtonWidth, ButtonHeight,
                ShownButton),
        Control(AddButtonId, Kind::PushButton, "Add", 7, 26, ButtonWidth, ButtonHeight,
                HiddenDisabledButton),
        Control(DeleteButtonId, Kind::PushButton, "Delete", 66, 26, ButtonWidth, ButtonHeight,
                HiddenDisabledButton),
        WithClassName(Control(GridControlId, Kind::Custom, "", 7, places.gridY, 382, 110,
                              WS_VISIBLE | WS_BORDER),
                      "GXWnd"),
        WithBitmap(Control(traits.formulaControl, Kind::StaticPicture, "", places.pictureX,
                           places.pictureY, places.pictureWidth, places.pictureHeight,
                           WS_VISIBLE | SS_BITMAP, places.pictureExStyle),
                   traits.formulaBitmap),
        Control(traits.designLegendControl, Kind::StaticText, traits.designLegend,
                places.designLegendX, places.designLegendY, places.designLegendWidth, LegendHeight,
                WS_VISIBLE | SS_LEFT),
        Control(traits.operatingLegendControl, Kind::StaticText, traits.operatingLegend,
                places.operatingLegendX, places.operatingLegendY, places.operatingLegendWidth,
                LegendHeight, WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

CDialogTemplate DeleteRangeDialog() {
    using Kind = DialogControlKind;
    CDialogTemplate dialog = Dialog(DeleteRangeDialogResource, "Delete Range", 123, 50);
    dialog.controls = {
        Control(RangeEditId, Kind::EditBox, "", 55, 7, 22, 14,
                WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, WS_EX_RIGHT),
        WithClassName(
            Control(RangeSpinId, Kind::UpDown, "Spin1", 76, 7, 11, 14,
                    WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS),
            "msctls_updown32"),
        Control(IDOK, Kind::DefaultPushButton, "OK", 7, 27, 50, 14,
                WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
        Control(IDCANCEL, Kind::PushButton, "Cancel", 63, 27, 50, 14, WS_VISIBLE | WS_TABSTOP),
        Control(RangeLabelId, Kind::StaticText, "Delete Range:", 7, 10, 47, 8,
                WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

CDialogTemplate TestDialog() {
    CDialogTemplate dialog = Dialog(TestDialogResource, "Test", 107, 29);
    dialog.controls = {
        Control(IDOK, DialogControlKind::DefaultPushButton, "OK", 30, 7, 50, 14,
                WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
    };
    return dialog;
}

} // namespace

void AddDialogTemplates(CResourceSet& resources) {
    resources.AddDialogTemplate(CriteriaDialog(CriteriaKind::Pressure));
    resources.AddDialogTemplate(DeleteRangeDialog());
    resources.AddDialogTemplate(TestDialog());
    resources.AddDialogTemplate(CriteriaDialog(CriteriaKind::Temperature));
}
