// SPDX-License-Identifier: MIT
// The terminal tests' scripted terminal, dialog templates, criteria-like grid and
// dialogs.
#include "platform/terminal/test_terminal_fixtures.h"

#include <utility>

#include "platform/framework/afx_template_builder.h"
#include "platform/gridkit/gx_number_text.h"
#include "platform/terminal_text/terminal_text.h"
#include <tolvex/platform/framework/window_system.h>

// Plays a scripted user against dialogs run on the terminal window system, and supplies the
// templates, grid and dialogs being driven. Each queued step is a closure that ReadEvent runs when
// the dialog asks for input, so it works on the screen last given to Present. The script must be
// queued before TerminalRun::Run, which starts the modal loop. The dialogs take their templates
// from the resources a TerminalTestModule registers, so one must be alive by then.
// CriteriaLikeDialog creates its grid on opening, lays it out and fills it, and reads it back on
// OK.
void PrintTo(const CCellPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const CCellRect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.width << " x " << rect.height
         << "}";
}

namespace terminal_test {

// ---- ScriptedTerminal ----

ScriptedTerminal& ScriptedTerminal::Then(const CTerminalEvent& event) {
    steps_.push_back(
        {[event](ScriptedTerminal& /*terminal*/) { return std::optional<CTerminalEvent>(event); }});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Key(TerminalKey key, int times) {
    // A count of zero or less queues nothing, so a caller can pass a computed distance.
    for (int i = 0; i < times; ++i) {
        Then(CTerminalEvent::Key(key));
    }
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Type(const std::string& text) {
    // "123" becomes three steps and so three reads, whereas Then with one Typed event delivers the
    // whole text in a single read, like a paste.
    for (const CTerminalGrapheme& grapheme : SplitGraphemes(text)) {
        Then(CTerminalEvent::Typed(grapheme.text));
    }
    return *this;
}

ScriptedTerminal& ScriptedTerminal::ClickAt(int x, int y) {
    return Then(CTerminalEvent::Click(x, y));
}

ScriptedTerminal& ScriptedTerminal::ClickText(const std::string& text, int offset) {
    // The text is searched for when the step runs, not when it is queued, so it may belong to a
    // dialog that opens later in the script. Text found at (10, 4) with offset 2 gives a click at
    // (12, 4).
    steps_.push_back({[text, offset](ScriptedTerminal& terminal) -> std::optional<CTerminalEvent> {
        const std::optional<CCellPoint> at = terminal.Screen().Find(text);
        if (!at) {
            // A miss sends no event and the script goes on with the next step, so a test notices
            // it only through Misses().
            terminal.misses_.push_back(text);
            return std::nullopt;
        }
        return CTerminalEvent::Click(at->x + offset, at->y);
    }});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::ClickWhere(std::function<CCellPoint(const CCellBuffer&)> where,
                                               int dx) {
    steps_.push_back({[where = std::move(where), dx](ScriptedTerminal& terminal) {
        // The point is used as returned and no miss is recorded, even for the -1 that CellAt gives
        // for text it can't find.
        const CCellPoint at = where(terminal.Screen());
        return std::optional<CTerminalEvent>(CTerminalEvent::Click(at.x + dx, at.y));
    }});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Look(std::function<void(const CCellBuffer&)> check) {
    // The empty result makes ReadEvent go straight on to the next step, so a check runs between
    // two events without the dialog receiving anything.
    steps_.push_back({[check = std::move(check)](ScriptedTerminal& terminal) {
        check(terminal.Screen());
        return std::optional<CTerminalEvent>();
    }});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::Resize(CCellSize size) {
    steps_.push_back({[size](ScriptedTerminal& terminal) {
        // The size changes before the event is handed over, so whoever handles Resize already gets
        // the new value from GetSize. Screen() keeps the old picture until the next Present.
        terminal.size_ = size;
        return std::optional<CTerminalEvent>(CTerminalEvent::Of(TerminalEventKind::Resize));
    }});
    return *this;
}

void ScriptedTerminal::Present(const CCellBuffer& buffer) {
    // A copy is kept, so later drawing into the caller's buffer doesn't alter what the checks see.
    screen_ = std::make_unique<CCellBuffer>(buffer);
    ++presented_;
}

CTerminalEvent ScriptedTerminal::ReadEvent() {
    while (next_ < steps_.size()) {
        // next_ moves on before the step runs, so RemainingSteps() called inside a check no longer
        // counts that check.
        if (const std::optional<CTerminalEvent> event = steps_[next_++].run(*this)) {
            return *event;
        }
    }
    // next_ stays at the end, so further reads give EndOfInput again until more steps are queued.
    return CTerminalEvent::Of(TerminalEventKind::EndOfInput);
}

const CCellBuffer& ScriptedTerminal::Screen() const {
    // Static because a reference is returned; it serves checks that run before anything was
    // presented.
    static const CCellBuffer empty(0, 0);
    return screen_ ? *screen_ : empty;
}

// ---- TerminalRun ----

TerminalRun::TerminalRun(CCellSize size) : terminal(size), previous_(AfxGetWindowSystem()) {
    // The initializer list has already saved the former window system, which must happen before
    // this call replaces it.
    AfxSetWindowSystem(&system);
}

TerminalRun::~TerminalRun() {
    // Objects that overlap must be destroyed in reverse order of creation, or a window system that
    // is already gone would be put back.
    AfxSetWindowSystem(previous_);
}

CCellBuffer TerminalRun::Run(CDialog& dialog) {
    std::optional<CCellBuffer> seen;
    // Queued last, so it records the screen after the effects of all earlier steps. If the dialog
    // ends before the script gets here, `seen` stays empty, Run returns a 0 x 0 buffer and
    // RemainingSteps() is not zero.
    terminal.Look([&seen](const CCellBuffer& screen) { seen = screen; });
    result_ = dialog.DoModal();
    return seen ? *seen : CCellBuffer(0, 0);
}

// ---- templates ----

namespace {

constexpr DWORD Shown = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD ShownDisabled = WS_VISIBLE | WS_DISABLED | WS_TABSTOP;
constexpr DWORD HiddenDisabled = WS_DISABLED | WS_TABSTOP;

} // namespace

CDialogTemplate CriteriaTemplate(int id, const std::string& caption) {
    using Kind = DialogControlKind;
    CDialogTemplate dialog = DialogTemplate(id, caption, 396, 183);
    const CDialogControlTemplate grid = WithClassName(
        DialogControl(GridId, Kind::Custom, "", 7, 66, 382, 110, WS_VISIBLE | WS_BORDER), "GXWnd");
    const CDialogControlTemplate picture = WithBitmap(
        DialogControl(1001, Kind::StaticPicture, "", 125, 27, 149, 34, WS_VISIBLE | SS_BITMAP),
        FormulaBitmap);
    dialog.controls = {
        DialogControl(IDOK, Kind::PushButton, "OK", 7, 7, 50, 14, Shown),
        DialogControl(IDCANCEL, Kind::PushButton, "Cancel", 65, 7, 50, 14, Shown),
        DialogControl(ResetId, Kind::PushButton, "Reset", 123, 7, 50, 14, ShownDisabled),
        DialogControl(PrintId, Kind::PushButton, "Print", 181, 7, 50, 14, Shown),
        DialogControl(AddId, Kind::PushButton, "Add", 7, 26, 50, 14, HiddenDisabled),
        DialogControl(DeleteId, Kind::PushButton, "Delete", 66, 26, 50, 14, HiddenDisabled),
        grid,
        picture,
        DialogControl(1005, Kind::StaticText, "DP = Design Pressure", 279, 35, 70, 8,
                      WS_VISIBLE | SS_LEFT),
        DialogControl(1006, Kind::StaticText, "OP = Operating Pressure", 279, 45, 79, 8,
                      WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

CDialogTemplate DeleteRangeTemplateOf(int id) {
    using Kind = DialogControlKind;
    CDialogTemplate dialog = DialogTemplate(id, "Delete Range", 123, 50);
    // The edit box must come directly before the up-down control in the list: UDS_AUTOBUDDY pairs
    // the spin with the control preceding it.
    const CDialogControlTemplate edit = DialogControl(
        RangeEditId, Kind::EditBox, "", 55, 7, 22, 14,
        WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, WS_EX_RIGHT);
    const CDialogControlTemplate spin =
        WithClassName(DialogControl(RangeSpinId, Kind::UpDown, "Spin1", 76, 7, 11, 14,
                                    WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                                        UDS_ARROWKEYS),
                      "msctls_updown32");
    dialog.controls = {
        edit,
        spin,
        DialogControl(IDOK, Kind::DefaultPushButton, "OK", 7, 27, 50, 14,
                      WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON),
        DialogControl(IDCANCEL, Kind::PushButton, "Cancel", 63, 27, 50, 14, Shown),
        DialogControl(1004, Kind::StaticText, "Delete Range:", 7, 10, 47, 8, WS_VISIBLE | SS_LEFT),
    };
    return dialog;
}

TerminalTestModule::TerminalTestModule() : scope_(state) {
    CResourceSet& resources = state.GetResources();
    resources.AddDialogTemplate(
        CriteriaTemplate(PressureTemplate, "Design Pressure Specifications"));
    resources.AddDialogTemplate(DeleteRangeTemplateOf(DeleteRangeTemplate));
    resources.AddBitmap(CBitmapResource{FormulaBitmap, 223, 56, "<svg/>", FormulaTextForm});
}

std::vector<GridRange> FiveRanges(bool inherited) {
    // Each upper limit is the next range's lower limit. The last upper limit is empty, which
    // OnValidateCell accepts.
    return {
        {"0", "15", "10", "1", inherited},    {"15", "115", "10", "1", inherited},
        {"115", "215", "10", "1", inherited}, {"215", "315", "10", "1", inherited},
        {"315", "", "10", "1", inherited},
    };
}

// ---- the criteria-like grid ----

namespace {

CGXFont GridFont() {
    return CGXFont().SetSize(-11.0).SetBold(TRUE).SetFaceName("Courier New");
}

} // namespace

CriteriaLikeGrid::CriteriaLikeGrid(std::string units, std::vector<GridRange> ranges)
    : units_(std::move(units)), ranges_(std::move(ranges)) {}

void CriteriaLikeGrid::OnGridInitialUpdate() {
    CGXStyle standard = StandardStyle();
    standard.SetFont(GridFont()).SetIncludeBorders(FALSE).SetUserAttribute(2, 1);
    ChangeStandardStyle(standard);
}

BOOL CriteriaLikeGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
    // This is the text in the cell's control, which during editing can differ from the value
    // stored in the grid.
    const CGXControl* control = GetControl(row, col);
    const CString text = control != nullptr ? control->GetCurrentText() : CString();
    double number = 0;
    // Empty text passes, so a cell can be cleared. The parsed number is dropped; only whether it
    // could be read matters.
    if (text.IsEmpty() || GxReadUSNumber(text.str(), &number)) {
        return TRUE;
    }
    SetWarningText(WarningText);
    return FALSE;
}

void CriteriaLikeGrid::Layout(const CRect& client) {
    const auto rows = static_cast<ROWCOL>(ranges_.size());
    SetColCount(4);
    SetRowCount(rows);
    // Columns 0 to 4 are five, the label column included. Integer division can leave a few units
    // over: a width of 382 gives 76 each and 2 unused.
    SetColWidth(0, 4, client.Width() / 5);
    // Makes room for the two-line "Param B" header. The factor applies to the present height, so a
    // second Layout would double it again.
    SetRowHeight(0, 0, 2 * GetRowHeight(0));

    CGXStyle header = ColHeaderStyle();
    CGXStyle label = RowHeaderStyle();
    for (CGXStyle* style : {&header, &label}) {
        style->SetDraw3dFrame(GxFrameNormal)
            .SetControl(GxControlStatic)
            .SetFont(GridFont())
            .SetHorizontalAlignment(GxAlignCenter)
            .SetInterior(PaleYellow)
            .SetIncludeBorders(FALSE)
            .SetEnabled(FALSE);
    }
    header.SetReadOnly(TRUE);
    label.SetVerticalAlignment(GxAlignVCenter);
    ChangeRowHeaderStyle(label);
    for (ROWCOL row = 1; row <= rows; ++row) {
        SetValueRange(CGXRange(row, 0), ("Range " + std::to_string(row)).c_str());
    }
    const std::string texts[] = {"", "Lower Limit (" + units_ + ")", "Upper Limit (" + units_ + ")",
                                 "Param A", "Param B \n(" + units_ + ")"};
    for (ROWCOL col = 0; col <= 4; ++col) {
        header.SetValue(texts[col].c_str());
        SetStyleRange(CGXRange(0, col), header);
    }
    for (ROWCOL row = 1; row <= rows; ++row) {
        CGXStyle limit;
        limit.SetControl(GxControlSpinEdit).SetUserAttribute(GxAttrSpinMinimum, "0.000000");
        SetStyleRange(CGXRange(row, 1), limit);
        SetStyleRange(CGXRange(row, 2), limit);
        // The outer limits are locked: with five ranges, cells (1, 1) and (5, 2). Disabling a copy
        // keeps `limit` enabled for the other cell of the row. With a single range both conditions
        // hold and both limits are locked.
        if (row == 1) {
            SetStyleRange(CGXRange(1, 1), CGXStyle(limit).SetEnabled(FALSE));
        }
        if (row == rows) {
            SetStyleRange(CGXRange(row, 2), CGXStyle(limit).SetEnabled(FALSE));
        }
        CGXStyle parameter;
        parameter.SetControl(GxControlEdit);
        SetStyleRange(CGXRange(row, 3), parameter);
        SetStyleRange(CGXRange(row, 4), parameter);
    }
}

void CriteriaLikeGrid::Fill() {
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const GridRange& range = ranges_[i];
        const std::string* texts[] = {&range.lower, &range.upper, &range.paramA, &range.paramB};
        for (ROWCOL col = 1; col <= 4; ++col) {
            const auto row = static_cast<ROWCOL>(i + 1);
            CGXStyle style;
            // Starting from the cell's present style carries over the control, minimum and
            // disabled state set by Layout, so Fill has to come after it.
            GetStyleRowCol(row, col, style);
            style.SetValue(texts[col - 1]->c_str())
                .SetTextColor(range.inherited ? InheritedGrey : RGB(0, 0, 0));
            SetStyleRange(CGXRange(row, col), style);
        }
    }
}

// ---- the dialogs ----

CriteriaLikeDialog::CriteriaLikeDialog(std::string units, std::vector<GridRange> ranges,
                                       bool hideReset)
    : CDialog(PressureTemplate), units_(std::move(units)),
      ranges_(ranges.empty() ? FiveRanges() : std::move(ranges)), hideReset_(hideReset) {}

const CMessageMap* CriteriaLikeDialog::GetMessageMap() const {
    static constexpr CMessageMapEntry entries[] = {
        OnClicked<&CriteriaLikeDialog::OnReset>(ResetId),
        OnClicked<&CriteriaLikeDialog::OnPrint>(PrintId),
        OnClicked<&CriteriaLikeDialog::OnDelete>(DeleteId),
    };
    // The map is static because a pointer to it is returned. Linking the base map leaves commands
    // not listed here to CDialog.
    static const CMessageMap map{CDialog::GetMessageMap(), entries};
    return &map;
}

BOOL CriteriaLikeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    gridHost_.SubclassDlgItem(GridId, this);
    auto grid = std::make_unique<CriteriaLikeGrid>(units_, ranges_);
    // The host takes ownership in AttachGrid, so the plain pointer is saved before the move and is
    // valid only while the host keeps the grid.
    grid_ = grid.get();
    gridHost_.AttachGrid(std::move(grid));
    gridHost_.Initialize();
    CRect client;
    gridHost_.GetClientRect(&client);
    grid_->Layout(client);
    grid_->Fill();
    if (CWnd* reset = GetDlgItem(ResetId)) {
        // The first argument lists the styles to remove. A hidden Reset therefore also stays
        // disabled, as the template made it.
        reset->ModifyStyle(hideReset_ ? WS_VISIBLE : WS_DISABLED, 0);
    }
    // Called last, so the hook finds the grid filled and can override anything set above.
    if (afterInit) {
        afterInit(*this);
    }
    return TRUE;
}

void CriteriaLikeDialog::OnOK() {
    // Commits the cell being edited first, as its text would otherwise be missing below. If the
    // grid refuses it, the dialog stays open and saved_ is unchanged.
    if (!grid_->TransferCurrentCell()) {
        return;
    }
    saved_.clear();
    // Row 0 and column 0 hold headers and are skipped, so saved_[0][1] is cell (1, 2), the first
    // range's upper limit.
    for (ROWCOL row = 1; row <= grid_->GetRowCount(); ++row) {
        std::vector<std::string> texts;
        for (ROWCOL col = 1; col <= 4; ++col) {
            texts.push_back(grid_->GetValueRowCol(row, col).str());
        }
        saved_.push_back(texts);
    }
    EndDialog(IDOK);
}

void CriteriaLikeDialog::OnReset() {
    AfxMessageBox("The stored ranges were removed.");
}

void CriteriaLikeDialog::OnPrint() {
    AfxGetWindowSystem()->ShowNotice("print: /tmp/printout-1.pdf");
}

void CriteriaLikeDialog::OnDelete() {
    // Opens a second modal loop that reads on from the same script. Its answer is not used and the
    // grid stays as it is.
    DeleteRangeLikeDialog ask(5);
    ask.DoModal();
}

BOOL DeleteRangeLikeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(RangeSpinId))) {
        // With a count of 5 the spin runs from 1 to 5; the cast skips this if the control is
        // absent or of another type.
        spin->SetRange(1, count_);
    }
    GetDlgItem(RangeEditId)->SetWindowText("1");
    return TRUE;
}

void DeleteRangeLikeDialog::OnOK() {
    // The text is taken as typed, without a range check, and `chosen` stays empty if the dialog
    // ends another way.
    chosen = GetDlgItem(RangeEditId)->GetWindowText().str();
    EndDialog(IDOK);
}

CCellPoint CellAt(const CCellBuffer& screen, const std::string& label, const std::string& header) {
    const std::optional<CCellPoint> column = screen.Find(header);
    const std::optional<CCellPoint> line = screen.Find(label);
    // Each coordinate falls back to -1 on its own. A header found at (25, 8) and a label at (2,
    // 12) give (25, 12).
    return CCellPoint{column ? column->x : -1, line ? line->y : -1};
}

} // namespace terminal_test
