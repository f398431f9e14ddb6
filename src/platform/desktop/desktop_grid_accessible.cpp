// SPDX-License-Identifier: MIT
// The grid as an accessible table of accessible cells.
#include "platform/desktop/desktop_grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>
#include <utility>

#include "platform/desktop/desktop_grid_widget.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

// One cell. It has no QObject of its own: the grid's interface owns it through the
// registry of QAccessible and removes it when the grid goes.
class CellAccessible : public QAccessibleInterface {
public:
    CellAccessible(CDesktopGridWidget* grid, ROWCOL row, ROWCOL col)
        : grid_(grid), row_(row), col_(col) {}

    bool isValid() const override {
        return grid_ && row_ <= grid_->Grid().GetRowCount() && col_ <= grid_->Grid().GetColCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            return grid_->AccessibleCellText(row_, col_);
        }
        if (t == QAccessible::Value) {
            return QString::fromStdString(grid_->Grid().GetValueRowCol(row_, col_).str());
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect cell = grid_->CellRect(row_, col_);
        return QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        if (row_ == 0) {
            return QAccessible::ColumnHeader;
        }
        return col_ == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const CGXGridCore& grid = grid_->Grid();
        const bool enabled = grid.ComposedStyle(row_, col_).GetEnabled() != FALSE;
        state.disabled = !enabled;
        state.readOnly = row_ == 0 || col_ == 0 || !enabled;
        state.focusable = grid.CanSetCurrentCell(row_, col_) != FALSE;
        state.focused = grid.IsCurrentCell(row_, col_) && grid_->hasFocus();
        state.invisible = grid_->CellRect(row_, col_).isEmpty();
        return state;
    }

private:
    QPointer<CDesktopGridWidget> grid_;
    ROWCOL row_;
    ROWCOL col_;
};

class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(CDesktopGridWidget* grid)
        : QAccessibleWidget(grid, QAccessible::Table), grid_(grid) {}
    ~GridAccessible() override {
        for (const auto& [cell, id] : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override {
        const CGXGridCore& grid = grid_->Grid();
        return static_cast<int>((grid.GetRowCount() + 1) * (grid.GetColCount() + 1));
    }
    QAccessibleInterface* child(int index) const override {
        const int columns = static_cast<int>(grid_->Grid().GetColCount()) + 1;
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return Cell(static_cast<ROWCOL>(index / columns), static_cast<ROWCOL>(index % columns));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int columns = static_cast<int>(grid_->Grid().GetColCount()) + 1;
        for (const auto& [cell, id] : cells_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return static_cast<int>(cell.first) * columns + static_cast<int>(cell.second);
            }
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        ROWCOL row = 0;
        ROWCOL col = 0;
        if (!grid_->hasFocus() || !grid_->Grid().GetCurrentCell(&row, &col)) {
            return QAccessibleWidget::focusChild();
        }
        return Cell(row, col);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid_->mapFromGlobal(QPoint(x, y));
        const CGXGridCore& grid = grid_->Grid();
        for (ROWCOL row = 0; row <= grid.GetRowCount(); ++row) {
            for (ROWCOL col = 0; col <= grid.GetColCount(); ++col) {
                if (grid_->CellRect(row, col).contains(at)) {
                    return Cell(row, col);
                }
            }
        }
        return nullptr;
    }

private:
    QAccessibleInterface* Cell(ROWCOL row, ROWCOL col) const {
        const std::pair<ROWCOL, ROWCOL> key{row, col};
        const auto found = cells_.find(key);
        if (found != cells_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* cell = new CellAccessible(grid_, row, col); // owned by QAccessible's registry
        cells_[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

    CDesktopGridWidget* grid_;
    mutable std::map<std::pair<ROWCOL, ROWCOL>, QAccessible::Id> cells_;
};

} // namespace

QAccessibleInterface* DesktopGridAccessibleFactory(const QString& className, QObject* object) {
    auto* grid = qobject_cast<CDesktopGridWidget*>(object);
    if (grid == nullptr || className != QLatin1String("CDesktopGridWidget")) {
        return nullptr;
    }
    return new GridAccessible(grid);
}

void InstallDesktopAccessibility() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(DesktopGridAccessibleFactory), true);
}
