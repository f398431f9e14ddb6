// SPDX-License-Identifier: MIT
// The grid on the desktop: one widget that draws the grid kit's cells from their
// composed styles (text, text colour, background, alignment, enabled state, header
// cells, row and column sizes in dialog units, two-line headers), the current cell, the
// spin arrows of spin edit cells (drawn by the style, as its spin boxes' buttons) and an
// in-cell editor while a cell is being edited.
// Keys, clicks and typing go to the grid kit's user actions; the widget repaints when
// the grid tells it that it changed, never by polling.
#pragma once

#include <QWidget>

#include <optional>
#include <utility>

#include "platform/gridkit/gx_types.h"

class CDesktopDialog;
class CGXGridCore;
class CGXGridHandleWnd;
class CGXStyle;
class QLineEdit;
class QScrollBar;

class CDesktopGridWidget : public QWidget {
    Q_OBJECT

public:
    // Shows the grid attached to `host`, a control of `window`'s dialog.
    CDesktopGridWidget(CDesktopDialog& window, CGXGridHandleWnd& host, QWidget* parent);
    ~CDesktopGridWidget() override;

    CGXGridCore& Grid() const { return grid_; }
    int HandleId() const;
    // The in-cell editor while a cell is being edited, else the grid widget itself: the
    // widget that has the focus when the grid has it.
    QWidget* FocusTarget();
    QLineEdit* Editor() const { return editor_; }
    // Lets `filter` see the editor's events, which carry `property` as the grid does.
    void installEditorFilter(QObject* filter, const char* property);
    // Replaces the text of the cell being edited as typing does (assistive technology
    // edits this way); nothing while no cell is being edited.
    void ReplaceEditorText(const QString& text);

    // Shows the editor and scroll position as the grid kit's state is.
    void Sync();

    // Where a cell is drawn, in this widget's coordinates; empty when it is scrolled out
    // of sight or outside the grid.
    QRect CellRect(ROWCOL row, ROWCOL col) const;
    // The part of a spin edit cell that holds its arrows; empty for other cells. The
    // style places them as in its own spin boxes, inside the cell's template size.
    QRect SpinRect(ROWCOL row, ROWCOL col) const;
    // The up (`up`) or down arrow of a spin edit cell; empty for other cells.
    QRect SpinArrowRect(ROWCOL row, ROWCOL col, bool up) const;
    // The font a cell's text is drawn in.
    QFont CellFont(const CGXStyle& style) const;
    // What a screen reader says of a cell: "Range 3, Lower Limit (PSIA), 150.000000",
    // the row's and column's header texts (line breaks as blanks) and the cell's value.
    QString AccessibleCellText(ROWCOL row, ROWCOL col) const;
    // The first data row shown below the header row.
    ROWCOL FirstShownRow() const { return firstRow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hit {
        ROWCOL row = 0;
        ROWCOL col = 0;
        std::optional<bool> spinUp; // set when a spin arrow was hit
    };
    std::optional<Hit> HitAt(QPointF point) const;
    int ColumnLeft(ROWCOL col) const;
    int RowTop(ROWCOL row) const; // for shown rows: below the header row
    void PaintCell(QPainter& painter, ROWCOL row, ROWCOL col);
    void PlaceEditor();
    void UpdateScrollRange();
    void ScrollToCurrentCell();
    void OnGridChanged();
    // Tells assistive technology that the current cell has the focus, once the focus
    // change under way is complete.
    void AnnounceCurrentCell();
    // Hands a key that reached the grid during an edit to the editor, once.
    void ForwardToEditor(QKeyEvent* event);
    bool EditorKey(QKeyEvent* event);

    CDesktopDialog& window_;
    CGXGridHandleWnd& host_;
    CGXGridCore& grid_;
    int listener_ = 0;
    QLineEdit* editor_;     // a child of this widget
    QScrollBar* scrollBar_; // a child of this widget
    ROWCOL firstRow_ = 1;
    bool forwardingKey_ = false; // a key is on its way to the editor
    // The cell assistive technology was last told of as focused.
    std::optional<std::pair<ROWCOL, ROWCOL>> announced_;
};
