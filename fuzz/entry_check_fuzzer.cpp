// SPDX-License-Identifier: MIT
// Fuzz target: the criteria grid's entry check on any typed text, in a grid set up as a
// criteria dialog sets it up, in several locales. An entry is accepted exactly when its US
// form is a number that converts; an accepted entry shows a text that converts to the
// same number, and a limit's text is copied into the adjoining limit; a refused entry
// leaves the cell's value as it was and the cell in editing.
#include <iterator>
#include <memory>

#include "criteria/criteria_kind.h"
#include "criteria/range_table.h"
#include "fuzz_check.h"
#include "grid/design_grid.h"
#include "host/text/kv_inter_util.h"
#include "host/text/str_list.h"
#include "host/text/util32.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include <tolvex/host/text/kv_string.h>

namespace {

constexpr const char* Locales[] = {"en_US", "de_DE", "fr_FR", "de_CH", "en_IN"};
constexpr unsigned RangeCount = 5;

void UseLocale(std::size_t index) {
    static std::size_t current = std::size(Locales);
    if (index != current && KvInterUtil_SetLocale(Locales[index], nullptr)) {
        current = index;
    }
}

// The grid of a pressure dialog in English units, on its handle window, laid out for the
// grid control's size; made once for the whole run.
class Grid {
public:
    Grid() {
        handle_.SetDlgCtrlID(1000);
        handle_.MoveWindow(CRect(7, 66, 7 + 382, 66 + 110));
        auto grid = std::make_unique<CDesignGrid>(
            RangeCount, &handle_, CkvString(UnitsText(CriteriaKind::Pressure, English)),
            LowestValue(CriteriaKind::Pressure, English));
        grid_ = grid.get();
        handle_.AttachGrid(std::move(grid));
        handle_.Initialize();
        grid_->LayoutGrid(CRect(0, 0, 382, 110));
    }

    CDesignGrid& get() { return *grid_; }

    // Five ranges 0-15, 15-115, 115-215, 215-315, 315 and up, as loaded from the store.
    void Fill() {
        static constexpr const char* Rows[RangeCount][4] = {{"0", "15", "10", "1"},
                                                            {"15", "115", "10", "1"},
                                                            {"115", "215", "10", "1"},
                                                            {"215", "315", "10", "1"},
                                                            {"315", "", "10", "1"}};
        CStrList columns[4];
        for (const auto& row : Rows) {
            for (int column = 0; column < 4; ++column) {
                columns[column].AppendText(row[column],
                                           static_cast<std::uint64_t>(CellOrigin::Own));
            }
        }
        grid_->FillGrid(RangeCount, columns[0], columns[1], columns[2], columns[3]);
    }

private:
    CGXGridHandleWnd handle_;
    CDesignGrid* grid_ = nullptr; // owned by handle_
};

std::string ToUSForm(const std::string& text) {
    CString value(text);
    KvInterUtil_DelDigitGroupSymbol(value);
    KvInterUtil_TranslateLocalizedNumberToUSVersion(value);
    return value.str();
}

// Whether the text is a number the entry check should accept, and its value.
bool Converts(const std::string& text, double* number) {
    const std::string usForm = ToUSForm(text);
    return CkvString(usForm.c_str()).IsNumeric() != 0 &&
           convert_to_double(usForm.c_str(), number) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static Grid grid;
    CDesignGrid& design = grid.get();
    const ROWCOL row = data[0] % (RangeCount * 4) / 4 + 1;
    const ROWCOL col = data[0] % 4 + 1;
    UseLocale(data[1] % std::size(Locales));
    // The control receives a C text: what is typed ends at the first NUL.
    const std::string typed = FuzzText(data + 2, size - 2).c_str();

    grid.Fill();
    if (!design.SetCurrentCell(row, col) || !design.StartEditing()) {
        return 0; // a disabled cell
    }
    const std::string before = design.GetValueRowCol(row, col).str();
    design.SetEditText(typed.c_str());
    const bool accepted = design.TransferCurrentCell() != FALSE;

    double typedNumber = 0.0;
    FuzzRequire(accepted == Converts(typed, &typedNumber),
                "an entry is accepted exactly when its US form is a number that converts", typed);
    if (!accepted) {
        FuzzRequire(design.IsEditing() != FALSE, "a refused entry keeps the cell in editing",
                    typed);
        FuzzRequire(design.GetValueRowCol(row, col).str() == before,
                    "a refused entry leaves the cell's value as it was", typed);
        design.CancelEditing();
        return 0;
    }
    const std::string shown = design.GetValueRowCol(row, col).str();
    double shownNumber = 0.0;
    FuzzRequire(Converts(shown, &shownNumber), "an accepted entry shows a text that converts",
                typed + " -> " + shown);
    FuzzRequire(shownNumber == typedNumber, "an accepted entry shows the number typed",
                typed + " -> " + shown);
    if (col == 1 && row > 1) {
        FuzzRequire(design.GetValueRowCol(row - 1, 2).str() == shown,
                    "a lower limit is copied into the upper limit before it", typed);
    }
    if (col == 2 && row < RangeCount) {
        FuzzRequire(design.GetValueRowCol(row + 1, 1).str() == shown,
                    "an upper limit is copied into the lower limit after it", typed);
    }
    return 0;
}
