// SPDX-License-Identifier: MIT
// The grid as an accessible table of accessible cells.
#include "platform/desktop/desktop_grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <map>
#include <utility>

#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

// Builds the accessible tree of the grid widget: a table whose cell interfaces are made on first
// request and kept by position. A cell stores just the widget, its row and its column, and reads
// text, state and rectangle from the grid at each call, so it needs no refresh when the contents
// change. Row 0 and column 0 are the headers and count as cells of the table. Requests by index,
// point, focus or selection get their cell from GridAccessible::Cell, which keeps one interface
// per position; the cell being edited leads on to the editor.
QString ToQt(const CString& text) {
    const std::string& value = text.str();
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// One cell. It has no QObject of its own: the grid's interface owns it through the
// registry of QAccessible and removes it when the grid goes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(CDesktopGridWidget* grid, ROWCOL row, ROWCOL col)
        : grid_(grid), row_(row), col_(col) {}

    bool isValid() const override {
        // The bounds are inclusive because 0 is the header: a grid of 5 rows has the indexes 0 to
        // 5. When the grid shrinks, the interface of a lost cell stays registered and is invalid
        // until that position exists again, so methods that ask the grid check this first.
        return grid_ && row_ <= grid_->Grid().GetRowCount() && col_ <= grid_->Grid().GetColCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    QAccessibleInterface* parent() const override { return table(); }

    // While the cell is being edited its editor is its one child.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && IsEdited() ? QAccessible::queryAccessibleInterface(grid_->Editor())
                                        : nullptr;
    }
    int childCount() const override { return IsEdited() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && IsEdited() && child->object() == grid_->Editor() ? 0 : -1;
    }
    QAccessibleInterface* focusChild() const override {
        // Null unless the editor itself has the focus; GridAccessible::focusChild then settles for
        // the cell.
        return IsEdited() && grid_->Editor()->hasFocus() ? child(0) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Null when this cell is not being edited. The editor's rectangle and x, y are both in
        // screen coordinates.
        QAccessibleInterface* editor = child(0);
        return editor != nullptr && editor->rect().contains(x, y) ? editor : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return grid_->AccessibleCellText(row_, col_);
        case QAccessible::Value:
            return ToQt(grid_->Grid().GetValueRowCol(row_, col_));
        case QAccessible::Description:
            return ToQt(grid_->Grid().ComposedStyle(row_, col_).GetDescription());
        default:
            return {};
        }
    }
    // Ignored: a cell's text is changed through the editor's interface, while the cell is being
    // edited.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect cell = grid_->CellRect(row_, col_);
        // CellRect answers in the widget's coordinates, while accessibility clients expect the
        // screen's.
        return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        // Tested before the column, so the corner at row 0, column 0 is a column header.
        if (row_ == 0) {
            return QAccessible::ColumnHeader;
        }
        return col_ == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Returns before the grid is asked about a position it no longer has.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const CGXGridCore& grid = grid_->Grid();
        const bool enabled = grid.ComposedStyle(row_, col_).GetEnabled() != FALSE;
        state.disabled = !enabled;
        state.readOnly = row_ == 0 || col_ == 0 || !enabled;
        state.focusable = grid.CanSetCurrentCell(row_, col_) != FALSE;
        // The current cell stays selected when the focus is elsewhere, but is focused only while
        // the grid widget has the focus. When the editor has it, the table's focusChild reports
        // the editor instead.
        state.focused = grid.IsCurrentCell(row_, col_) && grid_->hasFocus();
        state.selectable = state.focusable;
        state.selected = grid.IsCurrentCell(row_, col_);
        // An empty rectangle means that the cell has no place in the widget at present.
        state.invisible = grid_->CellRect(row_, col_).isEmpty();
        return state;
    }

    // ---- the table cell ----
    bool isSelected() const override {
        return isValid() && grid_->Grid().IsCurrentCell(row_, col_);
    }
    // The header row's cell of the column (for a cell of the header row, itself: the
    // header of a column is the first cell of it).
    QList<QAccessibleInterface*> columnHeaderCells() const override { return HeaderCells(0, col_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return HeaderCells(row_, 0); }
    int columnIndex() const override { return static_cast<int>(col_); }
    int rowIndex() const override { return static_cast<int>(row_); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }

private:
    bool IsEdited() const {
        // isValid comes first because it also covers a destroyed grid; the tests after it use the
        // pointer. The last one keeps a hidden editor out of the tree.
        return isValid() && grid_->Grid().IsEditing() && grid_->Grid().IsCurrentCell(row_, col_) &&
               grid_->Editor()->isVisible();
    }
    QList<QAccessibleInterface*> HeaderCells(ROWCOL row, ROWCOL col) const {
        if (!isValid()) {
            return {};
        }
        // Asks the table instead of making a CellAccessible, so that the header is the same
        // interface that the table's child() gives for this position.
        QAccessibleInterface* header = DesktopGridCellAccessible(grid_, row, col);
        return header != nullptr ? QList<QAccessibleInterface*>{header}
                                 : QList<QAccessibleInterface*>{};
    }

    // Becomes null when the widget is destroyed, which isValid and table() test.
    QPointer<CDesktopGridWidget> grid_;
    ROWCOL row_;
    ROWCOL col_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(CDesktopGridWidget* grid)
        : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {}
    ~GridAccessible() override {
        // The cells have no QObject whose end would make the registry drop them, so each is
        // deleted here by its id.
        for (const auto& [cell, id] : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The grid's own text when it has one; else the dialog's caption, which says what
    // the dialog's one grid holds.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        if (!grid_->accessibleName().isEmpty()) {
            return grid_->accessibleName();
        }
        return grid_->window()->windowTitle();
    }

    // Headers included: 5 rows and 3 columns give 6 * 4 = 24 children.
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Children are numbered row by row: with 4 columns, index 9 is row 2, column 1. The header
        // column keeps columnCount() at 1 or more, so the division has no zero case.
        return cellAt(index / columnCount(), index % columnCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleTableCellInterface* cell =
            child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface()
                             : nullptr;
        // A cell of another grid is refused, since its row and column would give a plausible but
        // wrong index here.
        if (cell == nullptr || const_cast<QAccessibleInterface*>(child)->parent() != this) {
            return -1;
        }
        // The inverse of child(): row 2, column 1 with 4 columns gives 9.
        return cell->rowIndex() * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* focusChild() const override {
        ROWCOL row = 0;
        ROWCOL col = 0;
        // The editor is a widget of its own, so the grid's hasFocus alone would miss the focus
        // during editing.
        const bool focused = grid_->hasFocus() || grid_->Editor()->hasFocus();
        if (!focused || !grid_->Grid().GetCurrentCell(&row, &col)) {
            return QAccessibleWidget::focusChild();
        }
        QAccessibleInterface* cell = Cell(row, col);
        // Goes as deep as the focus does: the editor when it has the focus, else the current cell.
        QAccessibleInterface* editor = cell->focusChild();
        return editor != nullptr ? editor : cell;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid_->mapFromGlobal(QPoint(x, y));
        const CGXGridCore& grid = grid_->Grid();
        // Tries the cells row by row from the headers on and takes the first whose rectangle holds
        // the point, so the cost grows with rows times columns.
        for (ROWCOL row = 0; row <= grid.GetRowCount(); ++row) {
            for (ROWCOL col = 0; col <= grid.GetColCount(); ++col) {
                if (grid_->CellRect(row, col).contains(at)) {
                    return Cell(row, col);
                }
            }
        }
        return nullptr;
    }

    // ---- the table ----
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Cell does no range check of its own, so it is done here, while the numbers are still
        // signed.
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
            return nullptr;
        }
        return Cell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    }
    int rowCount() const override { return static_cast<int>(grid_->Grid().GetRowCount()) + 1; }
    int columnCount() const override { return static_cast<int>(grid_->Grid().GetColCount()) + 1; }
    QString columnDescription(int column) const override {
        // Null for a column outside the table, which then gets an empty description.
        QAccessibleInterface* header = cellAt(0, column);
        return header != nullptr ? header->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int row) const override {
        QAccessibleInterface* header = cellAt(row, 0);
        return header != nullptr ? header->text(QAccessible::Name) : QString();
    }
    // The current cell is the one selected cell; rows and columns are not selected.
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        ROWCOL row = 0;
        ROWCOL col = 0;
        if (!grid_->Grid().GetCurrentCell(&row, &col)) {
            return {};
        }
        return {Cell(row, col)};
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selecting and unselecting are refused: the selection reported is the grid's current cell,
    // and these calls do not move it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Finds the interface of a position or makes it. Asking twice gives the same object, which
    // lets clients recognise a cell they already know. The caller must pass a position inside the
    // grid.
    QAccessibleInterface* Cell(ROWCOL row, ROWCOL col) const {
        const std::pair<ROWCOL, ROWCOL> key{row, col};
        const auto found = cells_.find(key);
        if (found != cells_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* cell = new CellAccessible(grid_, row, col); // owned by QAccessible's registry
        // Registration hands the cell to the registry; the map keeps just the id, for later
        // lookups and for the destructor.
        cells_[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

private:
    CDesktopGridWidget* grid_;
    // Mutable because Qt's const queries create cells on demand. Entries stay until the table
    // goes, even when the grid shrinks.
    mutable std::map<std::pair<ROWCOL, ROWCOL>, QAccessible::Id> cells_;
};

} // namespace

QAccessibleInterface* DesktopGridAccessible(CDesktopGridWidget* grid) {
    return new GridAccessible(grid);
}

QAccessibleInterface* DesktopGridCellAccessible(CDesktopGridWidget* grid, unsigned row,
                                                unsigned col) {
    // Takes the grid's registered table, whose map holds the known cells; a second table would
    // make its own. The cast gives null when the grid's interface is missing or of another kind.
    auto* table = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(grid));
    if (table == nullptr) {
        return nullptr;
    }
    // A position outside the grid gives null, through the range check in cellAt.
    return table->cellAt(static_cast<int>(row), static_cast<int>(col));
}
