// SPDX-License-Identifier: MIT
// The in-cell editor as an accessible editable text inside its cell.
#include "platform/desktop/desktop_editor_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>

#include "platform/desktop/desktop_grid_accessible.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/gridkit/gx_grid_core.h"

namespace {

// Presents the grid's line edit to assistive technology as editable text. Reads come straight from
// the QLineEdit: its text, cursor, selection and the place of characters on screen. Changes of the
// text do not go to it directly: setText, insertText, deleteText and replaceText end in the grid's
// ReplaceEditorText, while cursor and selection moves are set on the line edit itself. The parent
// reported is the current cell's interface, taken from the grid's accessible table, so that the
// editor appears under its cell.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(CDesktopGridWidget* grid)
        : QAccessibleWidget(grid->Editor(), QAccessible::EditableText), grid_(grid) {}

    // The caller gets a bare pointer and treats it as the interface it asked for, so the cast must
    // happen here: with several base classes, their addresses within the object differ.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            // The base class still answers for the other interfaces, such as a widget's actions.
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // Inside the cell it edits; with no cell being edited, inside the grid.
    QAccessibleInterface* parent() const override {
        ROWCOL row = 0;
        ROWCOL col = 0;
        // CellAccessible offers the editor as a child only for the current cell, so the same cell
        // is named here and the tree agrees in both directions.
        if (!grid_ || !grid_->Grid().GetCurrentCell(&row, &col)) {
            return QAccessibleWidget::parent();
        }
        return DesktopGridCellAccessible(grid_, row, col);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Editor()->accessibleName();
        case QAccessible::Value:
            return Editor()->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            grid_->ReplaceEditorText(text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.focusable = true;
        state.selectableText = true;
        return state;
    }

    // ---- the text ----
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        // With nothing selected, or for an index other than 0, both ends stay 0.
        if (index == 0 && Editor()->hasSelectedText()) {
            *start = Editor()->selectionStart();
            *end = Editor()->selectionEnd();
        }
    }
    int selectionCount() const override { return Editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Editor()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            // QLineEdit wants a length, not an end: 2 to 5 becomes start 2, length 3.
            Editor()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return Editor()->cursorPosition(); }
    void setCursorPosition(int position) override { Editor()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // The end is exclusive: 1 to 3 of "abcd" gives "bc".
        return Editor()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Editor()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = Editor()->text();
        const QFontMetrics metrics(Editor()->font());
        const QRect inside = Editor()->rect();
        const int left = metrics.horizontalAdvance(text.left(offset));
        const int width = metrics.horizontalAdvance(text.mid(offset, 1));
        const QRect local(inside.left() + left, inside.top(), width, inside.height());
        return QRect(Editor()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The point comes in screen coordinates, while cursorPositionAt wants the line edit's own.
        return Editor()->cursorPositionAt(Editor()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        // No attributes are reported, and the run they would cover is empty.
        return {};
    }

    // ---- the editable text: the whole new text goes the typing's road ----
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        // The change is made on a copy and handed over as one whole text: "abcd" with 1 to 3
        // replaced by "X" becomes "aXd". An empty range makes it an insertion, an empty text a
        // deletion.
        QString changed = Editor()->text();
        changed.replace(start, end - start, text);
        grid_->ReplaceEditorText(changed);
    }

private:
    QLineEdit* Editor() const { return grid_->Editor(); }

    QPointer<CDesktopGridWidget> grid_;
};

} // namespace

QAccessibleInterface* DesktopEditorAccessible(CDesktopGridWidget* grid) {
    return new EditorAccessible(grid);
}
