// SPDX-License-Identifier: MIT
// Fixtures of the terminal window system's tests: a terminal that plays a list of keys
// and clicks and keeps what was shown, dialog templates of the tests' own with the
// controls and places of the criteria dialogs and of Delete Range, and a criteria-like
// grid built from the grid kit alone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_module_state.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/terminal/terminal_port.h"
#include "platform/terminal/terminal_window_system.h"

// Readable places in the tests' messages.
void PrintTo(const CCellPoint& point, std::ostream* out);
void PrintTo(const CCellRect& rect, std::ostream* out);

namespace terminal_test {

// ---- a terminal that follows a script ----

class ScriptedTerminal : public CTerminalPort {
public:
    explicit ScriptedTerminal(CCellSize size = {120, 30}) : size_(size) {}

    ScriptedTerminal& Then(const CTerminalEvent& event);
    ScriptedTerminal& Key(TerminalKey key, int times = 1);
    // One Character event per grapheme of the text.
    ScriptedTerminal& Type(const std::string& text);
    ScriptedTerminal& ClickAt(int x, int y);
    // A click on the first place where the text shows on the screen at that moment.
    ScriptedTerminal& ClickText(const std::string& text, int offset = 0);
    // A click at the place `where` finds on the screen at that moment, moved by `dx`.
    ScriptedTerminal& ClickWhere(std::function<CCellPoint(const CCellBuffer&)> where, int dx = 0);
    // A check of the screen as shown when the script reaches it.
    ScriptedTerminal& Look(std::function<void(const CCellBuffer&)> check);
    // The terminal takes a new size and reports the change.
    ScriptedTerminal& Resize(CCellSize size);

    CCellSize GetSize() const override { return size_; }
    void Present(const CCellBuffer& buffer) override;
    // The next step's event; EndOfInput once the script has run out.
    CTerminalEvent ReadEvent() override;
    void Beep() override { ++beeps_; }

    // The last screen shown.
    const CCellBuffer& Screen() const;
    int Presented() const { return presented_; }
    int Beeps() const { return beeps_; }
    std::size_t RemainingSteps() const { return steps_.size() - next_; }
    // Checks that failed to find their text, in order.
    const std::vector<std::string>& Misses() const { return misses_; }

private:
    struct Step {
        std::function<std::optional<CTerminalEvent>(ScriptedTerminal&)> run;
    };
    CCellSize size_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::unique_ptr<CCellBuffer> screen_;
    int presented_ = 0;
    int beeps_ = 0;
    std::vector<std::string> misses_;
};

// The terminal window system on a scripted terminal, the process's window system while
// the object lives.
class TerminalRun {
public:
    explicit TerminalRun(CCellSize size = {99, 23});
    ~TerminalRun();
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Runs the dialog modally through the script; the screen as shown when the script ran
    // out (the dialog is then left as a user who goes away leaves it).
    CCellBuffer Run(CDialog& dialog);
    int Result() const { return result_; }

    ScriptedTerminal terminal;
    CTerminalWindowSystem system{terminal};

private:
    CWindowSystem* previous_;
    int result_ = 0;
};

// ---- dialogs ----

inline constexpr int PressureTemplate = 729;
inline constexpr int DeleteRangeTemplate = 732;
inline constexpr int FormulaBitmap = 731;
inline constexpr int GridId = 1000;
inline constexpr int ResetId = 5;
inline constexpr int PrintId = 6;
inline constexpr int AddId = 3;
inline constexpr int DeleteId = 4;
inline constexpr int RangeEditId = 1003;
inline constexpr int RangeSpinId = 1002;
inline constexpr COLORREF PaleYellow = RGB(255, 255, 191);
inline constexpr COLORREF InheritedGrey = RGB(192, 192, 192);
inline constexpr const char* WarningText =
    "Value entered is not a valid number.  Please enter a numeric value.";
inline constexpr const char* FormulaTextForm = "                 A\n"
                                               "DP = OP * (1 + \u2500\u2500\u2500 ) + B\n"
                                               "                100";

// A criteria dialog's template: the controls, texts and places of the design pressure
// dialog (Add and Delete hidden and disabled, Reset disabled until the dialog starts).
CDialogTemplate CriteriaTemplate(int id, const std::string& caption);
// The template of a Delete Range dialog: edit box, up-down control, OK (default), Cancel
// and the label.
CDialogTemplate DeleteRangeTemplateOf(int id);

// The tests' module with both templates and the formula bitmap, current while it lives.
class TerminalTestModule {
public:
    TerminalTestModule();
    CModuleState state{"terminal tests"};

private:
    CModuleStateScope scope_;
};

// One range of the grid: four texts; `inherited` shows them grey.
struct GridRange {
    std::string lower, upper, paramA, paramB;
    bool inherited = false;
};
std::vector<GridRange> FiveRanges(bool inherited = false);

// A grid laid out as the criteria grid is: header row two lines high with the units in
// the limit headers and "Param B \n(UNITS)", labels "Range N" in column 0, spin edit
// limits with the lower bound 0, the first lower and the last upper limit disabled, and
// entries that are not numbers refused with the grid's warning.
class CriteriaLikeGrid : public CGXGridWnd {
public:
    CriteriaLikeGrid(std::string units, std::vector<GridRange> ranges);
    void OnGridInitialUpdate() override;
    BOOL OnValidateCell(ROWCOL row, ROWCOL col) override;
    void Layout(const CRect& client);
    void Fill();

private:
    std::string units_;
    std::vector<GridRange> ranges_;
};

// A criteria-like dialog: the grid in place of control 1000; OK commits the cell being
// edited and ends unless the grid refused it; Reset and Print tell the user what they
// did; Reset can be hidden as for the scopes "Global" and "Common".
class CriteriaLikeDialog : public CDialog {
public:
    explicit CriteriaLikeDialog(std::string units = "PSIA", std::vector<GridRange> ranges = {},
                                bool hideReset = false);
    const CMessageMap* GetMessageMap() const override;

    CriteriaLikeGrid* Grid() const { return grid_; }
    // What the grid held when OK ended the dialog: cell (row, col) texts, row by row.
    const std::vector<std::vector<std::string>>& Saved() const { return saved_; }
    // Runs after OnInitDialog, for tests that change the dialog before it shows.
    std::function<void(CriteriaLikeDialog&)> afterInit;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnReset();
    void OnPrint();
    void OnDelete();

    std::string units_;
    std::vector<GridRange> ranges_;
    bool hideReset_;
    CGXGridHandleWnd gridHost_;
    CriteriaLikeGrid* grid_ = nullptr;
    std::vector<std::vector<std::string>> saved_;
};

// A Delete Range-like dialog: the spin runs from 1 to `rangeCount`; OK reads the number.
class DeleteRangeLikeDialog : public CDialog {
public:
    explicit DeleteRangeLikeDialog(int rangeCount)
        : CDialog(DeleteRangeTemplate), count_(rangeCount) {}
    std::string chosen;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int count_;
};

// The screen column and line of a grid cell: the column of the header text that starts
// with `header`, the line of the label `label`.
CCellPoint CellAt(const CCellBuffer& screen, const std::string& label, const std::string& header);

} // namespace terminal_test
