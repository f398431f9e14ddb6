// SPDX-License-Identifier: MIT
// The grid widget: drawing the cells, the editor, keys, clicks and scrolling.
#include "platform/desktop/desktop_grid_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <cmath>

#include "platform/desktop/desktop_controls.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_cell_input.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_editing_keys.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "platform/gridkit/gx_row_in_view.h"

namespace {

// The dialog font's average character width that the cells' font sizes are measured
// against: a size of -11 is 11 pixels where that width is 7 (the desktop's usual UI font
// at 100%), so that a cell's text keeps its proportion to the column, which is measured
// in the same width.
constexpr double ReferenceCharWidth = 7.0;
// The background of a data cell that cannot be edited.
const QColor DisabledCellBackground(236, 236, 236);
const QColor GridLineColor(192, 192, 192);

// COLORREF keeps red in its lowest byte while Qt's packed colours keep blue there, so the channels
// are taken out one by one: 0x0000FF is pure red here and would be blue if read as a QRgb.
QColor ColorOf(COLORREF color) {
    return QColor(static_cast<int>(GetRValue(color)), static_cast<int>(GetGValue(color)),
                  static_cast<int>(GetBValue(color)));
}

// The kit's bytes are read as UTF-8, the encoding toUtf8() uses for text going the other way. The
// length is passed along, so the text need not end at its first zero byte.
QString ToQt(const CString& text) {
    const std::string& value = text.str();
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Settings other than the ones named fall back to left and to the vertical middle, so a style that
// sets neither is drawn left-aligned and centred in height.
Qt::Alignment AlignmentOf(const CGXStyle& style) {
    Qt::Alignment alignment = Qt::AlignLeft;
    switch (style.GetHorizontalAlignment()) {
    case GxAlignCenter:
        alignment = Qt::AlignHCenter;
        break;
    case GxAlignRight:
        alignment = Qt::AlignRight;
        break;
    default:
        break;
    }
    switch (style.GetVerticalAlignment()) {
    case GxAlignVCenter:
        return alignment | Qt::AlignVCenter;
    case GxAlignBottom:
        return alignment | Qt::AlignBottom;
    default:
        // A one-line cell reads best with its text in the middle of its line.
        return alignment | Qt::AlignVCenter;
    }
}

// Row 0 holds the column headers and column 0 the row labels, so data cells start at (1, 1).
bool IsHeader(ROWCOL row, ROWCOL col) {
    return row == 0 || col == 0;
}

// The part of a cell the style's spin box takes: inside the cell's own grid lines.
QRect SpinBoxArea(const QRect& cell) {
    // PaintCell draws the grid lines on the cell's last pixel column and row, so one pixel is left
    // free on the right and at the bottom: a 60 by 20 cell gives a 59 by 19 spin box.
    return cell.adjusted(0, 0, -1, -1);
}

// A spin edit cell as the style sees a frameless spin box of the cell's size, both
// arrows enabled when the cell is.
QStyleOptionSpinBox SpinOption(const QWidget& grid, const QRect& cell, bool enabled,
                               const QColor& background) {
    QStyleOptionSpinBox option;
    option.initFrom(&grid);
    option.rect = cell;
    option.frame = false;
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    // The style is asked for the arrows alone; the cell's text comes from PaintCell or from the
    // in-cell editor.
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = enabled
                             ? (QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled)
                             : QAbstractSpinBox::StepNone;
    // initFrom copied the state of the whole grid widget. The enabled flag is replaced by the
    // cell's own, and the focus flag is cleared because the grid marks its current cell with its
    // own frame.
    option.state.setFlag(QStyle::State_Enabled, enabled);
    option.state.setFlag(QStyle::State_HasFocus, false);
    option.palette.setColor(QPalette::Base, background);
    return option;
}

// The grid kit's key for a Qt key, or nothing.
std::optional<GxGridKey> GridKeyOf(const QKeyEvent& event) {
    // Alt turns the up and down arrows from moving between cells into stepping the value, the same
    // keys that Page Up and Page Down give without Alt.
    const bool alt = (event.modifiers() & Qt::AltModifier) != 0;
    switch (event.key()) {
    case Qt::Key_Up:
        return alt ? GxGridKey::SpinUp : GxGridKey::Up;
    case Qt::Key_Down:
        return alt ? GxGridKey::SpinDown : GxGridKey::Down;
    case Qt::Key_Left:
        return GxGridKey::Left;
    case Qt::Key_Right:
        return GxGridKey::Right;
    case Qt::Key_Home:
        return GxGridKey::Home;
    case Qt::Key_End:
        return GxGridKey::End;
    case Qt::Key_PageUp:
        return GxGridKey::SpinUp;
    case Qt::Key_PageDown:
        return GxGridKey::SpinDown;
    case Qt::Key_F2:
        return GxGridKey::Edit;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return GxGridKey::Erase;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GxGridKey::Enter;
    default:
        break;
    }
    // What is left counts as typing if its first character can be printed and neither Ctrl nor Alt
    // is held. "5" or Shift+A gives Character; Escape and Tab carry control characters, so they
    // give nothing and the caller decides.
    const QString text = event.text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    return typed ? std::optional<GxGridKey>(GxGridKey::Character) : std::nullopt;
}

} // namespace

// `host` must already have its grid attached, since the pointer from GetGrid is dereferenced here.
// Window, host and grid are kept as references and have to outlive the widget.
CDesktopGridWidget::CDesktopGridWidget(CDesktopDialog& window, CGXGridHandleWnd& host,
                                       QWidget* parent)
    : QWidget(parent), window_(window), host_(host), grid_(*host.GetGrid()),
      editor_(new CDesktopCellEditor(this)), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to cover every pixel
    // itself, which it does by filling the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor_->hide();
    editor_->setFrame(false);
    editor_->installEventFilter(this);
    // textEdited is sent for the user's changes and not for setText. The text PlaceEditor puts
    // into the editor is therefore not written back to the grid as if it had been typed.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { grid_.SetEditText(text.toUtf8().constData()); });
    scrollBar_->hide();
    // A click on the scroll bar must not take the focus from the grid or from an edit in progress.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // Reached when the user drags the bar or turns the wheel. Where the code itself moves the bar
    // it blocks this signal and sets firstRow_ on its own.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        firstRow_ = static_cast<ROWCOL>(value);
        PlaceEditor();
        update();
    });
    // The callback captures this widget, so the number returned is kept for the destructor to end
    // the subscription.
    listener_ = grid_.AddChangeListener([this](CGXGridCore& /*grid*/) { OnGridChanged(); });
}

CDesktopGridWidget::~CDesktopGridWidget() {
    // The grid is not owned here and may go on changing; without this it would call into a
    // destroyed widget. The editor and the scroll bar are children, which QWidget deletes.
    grid_.RemoveChangeListener(listener_);
}

// The control ID by which the grid kit's click actions find this grid in the dialog; the editor
// carries it too, as a property.
int CDesktopGridWidget::HandleId() const {
    return host_.GetDlgCtrlID();
}

QWidget* CDesktopGridWidget::FocusTarget() {
    return grid_.IsEditing() ? static_cast<QWidget*>(editor_) : this;
}

void CDesktopGridWidget::installEditorFilter(QObject* filter, const char* property) {
    editor_->setProperty(property, HandleId());
    // Qt runs the filter installed last first, so `filter` sees the editor's events before this
    // widget's own eventFilter does.
    editor_->installEventFilter(filter);
}

void CDesktopGridWidget::ReplaceEditorText(const QString& text) {
    if (!grid_.IsEditing()) {
        return;
    }
    // The text goes to the grid directly, because setText on the editor would not send textEdited
    // and the grid would keep the old text.
    grid_.SetEditText(text.toUtf8().constData());
    window_.AfterAction();
}

// The order matters: ScrollToCurrentCell reads the bar's visibility and maximum, which
// UpdateScrollRange sets, and PlaceEditor needs the final firstRow_ to find the cell.
void CDesktopGridWidget::Sync() {
    UpdateScrollRange();
    ScrollToCurrentCell();
    PlaceEditor();
    update();
}

// Unlike Sync, this does not scroll to the current cell; it keeps the first shown row as far as
// the new range allows.
void CDesktopGridWidget::OnGridChanged() {
    UpdateScrollRange();
    PlaceEditor();
    update();
    AnnounceCurrentCell();
}

void CDesktopGridWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Forgetting the last announced cell lets the same cell be announced again when the focus
    // comes back to the grid.
    announced_.reset();
    // Qt tells of the grid's focus after this event: the cell's comes after that.
    QMetaObject::invokeMethod(this, &CDesktopGridWidget::AnnounceCurrentCell, Qt::QueuedConnection);
}

void CDesktopGridWidget::AnnounceCurrentCell() {
    ROWCOL row = 0;
    ROWCOL col = 0;
    // While the in-cell editor has the focus, hasFocus() is false here, so no cell is announced
    // over the editor. The cell is also not recorded, and can still be announced later.
    if (!hasFocus() || !QAccessible::isActive() || !grid_.GetCurrentCell(&row, &col)) {
        return;
    }
    const std::pair<ROWCOL, ROWCOL> cell{row, col};
    if (announced_ == cell) {
        return;
    }
    announced_ = cell;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // Cells are numbered row by row with the label column counted: with 4 data columns, cell (3,
    // 2) is child 3 * 5 + 2 = 17. The accessible table has to number its children in the same way.
    focus.setChild(static_cast<int>(row * (grid_.GetColCount() + 1) + col));
    QAccessible::updateAccessibility(&focus);
}

// ---- geometry ----

int CDesktopGridWidget::ColumnLeft(ROWCOL col) const {
    // Each width is converted to pixels before it is added, as CellRect converts it, so a column
    // starts exactly where the one before it ends, with no gap from rounding.
    int left = 0;
    for (ROWCOL c = 0; c < col; ++c) {
        left += window_.Units().X(grid_.GetColWidth(c));
    }
    return left;
}

int CDesktopGridWidget::RowTop(ROWCOL row) const {
    // Starts below the header row, which stays in place, and adds the rows from the first shown
    // one: with firstRow_ at 3, row 5 lies below the header, row 3 and row 4. A row above
    // firstRow_ would get the header's bottom, so CellRect turns those away first.
    int top = window_.Units().Y(grid_.GetRowHeight(0));
    for (ROWCOL r = firstRow_; r < row; ++r) {
        top += window_.Units().Y(grid_.GetRowHeight(r));
    }
    return top;
}

QRect CDesktopGridWidget::CellRect(ROWCOL row, ROWCOL col) const {
    if (row > grid_.GetRowCount() || col > grid_.GetColCount() || (row != 0 && row < firstRow_)) {
        return {};
    }
    const int top = row == 0 ? 0 : RowTop(row);
    // A row that starts below the bottom edge is out of sight; one that starts above it and runs
    // past it still gets its full rectangle.
    if (top >= height()) {
        return {};
    }
    return QRect(ColumnLeft(col), top, window_.Units().X(grid_.GetColWidth(col)),
                 window_.Units().Y(grid_.GetRowHeight(row)));
}

QRect CDesktopGridWidget::SpinRect(ROWCOL row, ROWCOL col) const {
    if (IsHeader(row, col) || grid_.ComposedStyle(row, col).GetControl() != GxControlSpinEdit) {
        return {};
    }
    return SpinArrowRect(row, col, true) | SpinArrowRect(row, col, false);
}

QRect CDesktopGridWidget::SpinArrowRect(ROWCOL row, ROWCOL col, bool up) const {
    if (IsHeader(row, col) || grid_.ComposedStyle(row, col).GetControl() != GxControlSpinEdit) {
        return {};
    }
    const QRect cell = CellRect(row, col);
    if (cell.isEmpty()) {
        return {};
    }
    // The style places the buttons in a spin box whose corner is at 0, 0 (as a widget's
    // own rectangle is): they are moved into the cell from there, and kept inside it.
    const QRect area = SpinBoxArea(cell);
    // Just the places of the arrows are taken from this option and nothing is painted with it;
    // PaintCell makes another with the cell's real state and background.
    const QStyleOptionSpinBox option =
        SpinOption(*this, QRect(QPoint(0, 0), area.size()), true, Qt::white);
    // The shift after this is zero for a button that lies within the area. One that reaches 2
    // pixels past the right edge is moved 2 to the left, and the intersection cuts off whatever
    // still sticks out.
    const QRect button =
        style()
            ->subControlRect(QStyle::CC_SpinBox, &option,
                             up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, this)
            .translated(area.topLeft());
    // A style that lets a frameless box's buttons overhang its edge: moved back inside.
    return button.translated(std::min(0, area.right() - button.right()), 0).intersected(area);
}

// Starts from the widget's font and replaces just the attributes the style says it includes, so a
// style without a font gives the dialog's own.
QFont CDesktopGridWidget::CellFont(const CGXStyle& style) const {
    QFont font = this->font();
    if (!style.GetIncludeFont()) {
        return font;
    }
    const CGXFont cellFont = style.GetFont();
    if (cellFont.GetIncludeFaceName()) {
        font.setFamily(ToQt(cellFont.GetFaceName()));
        // If the named family is not installed, the hint steers Qt to a fixed-width substitute.
        font.setStyleHint(QFont::TypeWriter);
    }
    if (cellFont.GetIncludeBold()) {
        font.setBold(cellFont.GetBold() != FALSE);
    }
    // A size of 0 keeps the widget's size. The sign is dropped below, so -11 and 11 mean the same.
    if (cellFont.GetIncludeSize() && cellFont.GetSize() != 0.0) {
        const double charWidth = window_.Units().AverageCharWidth();
        // With an average character width of 9, a size of -11 becomes 11 * 9 / 7 = 14.14, rounded
        // to 14 pixels.
        font.setPixelSize(static_cast<int>(
            std::lround(std::fabs(cellFont.GetSize()) * charWidth / ReferenceCharWidth)));
    }
    return font;
}

// Tests the point against the same rectangles that painting uses, so what is hit is what is seen.
// Rows scrolled out of sight have empty rectangles, which contain no point.
std::optional<CDesktopGridWidget::Hit> CDesktopGridWidget::HitAt(QPointF point) const {
    const QPoint at = point.toPoint();
    for (ROWCOL row = 0; row <= grid_.GetRowCount(); ++row) {
        for (ROWCOL col = 0; col <= grid_.GetColCount(); ++col) {
            if (!CellRect(row, col).contains(at)) {
                continue;
            }
            // An empty spinUp means the body of the cell; true and false name the up and the down
            // arrow.
            Hit hit{row, col, std::nullopt};
            if (SpinArrowRect(row, col, true).contains(at)) {
                hit.spinUp = true;
            } else if (SpinArrowRect(row, col, false).contains(at)) {
                hit.spinUp = false;
            }
            return hit;
        }
    }
    return std::nullopt;
}

// ---- scrolling ----

void CDesktopGridWidget::UpdateScrollRange() {
    const ROWCOL rows = grid_.GetRowCount();
    int total = window_.Units().Y(grid_.GetRowHeight(0));
    for (ROWCOL r = 1; r <= rows; ++r) {
        total += window_.Units().Y(grid_.GetRowHeight(r));
    }
    // The bar is shown when the header and all rows together are taller than the widget; otherwise
    // the view goes back to row 1.
    const bool needed = total > height() && rows > 0;
    scrollBar_->setVisible(needed);
    if (!needed) {
        firstRow_ = 1;
        return;
    }
    // The last first row that still fills the widget with rows.
    ROWCOL last = rows;
    // Counts back from the last row while one more row still fits. With a height of 100, a header
    // of 20 and ten rows of 20, filled goes 40, 60, 80, 100 and last ends at 7: rows 7 to 10 fill
    // the view. The last row is taken even if it does not fit.
    int filled =
        window_.Units().Y(grid_.GetRowHeight(0)) + window_.Units().Y(grid_.GetRowHeight(rows));
    while (last > 1 && filled + window_.Units().Y(grid_.GetRowHeight(last - 1)) <= height()) {
        --last;
        filled += window_.Units().Y(grid_.GetRowHeight(last));
    }
    // setRange can move the bar's value by itself, and the signal would then overwrite firstRow_
    // before it is clamped below. The callers place the editor, so the handler is not needed here.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(1, static_cast<int>(last));
    // When rows have gone or the widget has grown, a first row of 7 with a new last of 4 becomes
    // 4.
    firstRow_ = std::min(std::max(firstRow_, ROWCOL{1}), last);
    scrollBar_->setValue(static_cast<int>(firstRow_));
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scrollBar_->setGeometry(this->width() - width, 0, width, height());
}

void CDesktopGridWidget::ScrollToCurrentCell() {
    // Null pointers ask just whether there is a current cell. Without a scroll bar the rows fit,
    // so there is nothing to bring into view.
    if (!grid_.GetCurrentCell(nullptr, nullptr) || !scrollBar_->isVisible()) {
        return;
    }
    // Gives the grid kit the present first row, the largest one allowed and the height left for
    // data rows below the header.
    const GxShownRows shown{firstRow_, static_cast<ROWCOL>(scrollBar_->maximum()),
                            height() - window_.Units().Y(grid_.GetRowHeight(0))};
    firstRow_ = GxFirstRowShowingCurrentCell(grid_, shown, [this](ROWCOL shownRow) {
        return window_.Units().Y(grid_.GetRowHeight(shownRow));
    });
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setValue(static_cast<int>(firstRow_));
}

void CDesktopGridWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new height changes both the need for a scroll bar and the first row, so the editor is
    // placed again after them.
    UpdateScrollRange();
    PlaceEditor();
}

void CDesktopGridWidget::wheelEvent(QWheelEvent* event) {
    if (!scrollBar_->isVisible()) {
        // With nothing to scroll, the wheel is left to the parent widget.
        event->ignore();
        return;
    }
    // One notch of a usual wheel is 120, and a notch away from the user is positive: a delta of
    // 240 moves the first row from 5 to 3.
    const int steps = event->angleDelta().y() / 120;
    // setValue stays within the bar's range, and its signal updates firstRow_ and the editor.
    scrollBar_->setValue(scrollBar_->value() - steps);
}

// ---- drawing ----

void CDesktopGridWidget::PaintCell(QPainter& painter, ROWCOL row, ROWCOL col) {
    const QRect cell = CellRect(row, col);
    if (cell.isEmpty()) {
        return;
    }
    const CGXStyle style = grid_.ComposedStyle(row, col);
    const bool header = IsHeader(row, col);
    // The style's interior colour is used if it has one, else white. The disabled grey below goes
    // over either, but not in header cells, which keep their colour even when their style is
    // disabled.
    QColor background =
        style.GetIncludeInterior() ? ColorOf(style.GetInterior().GetColor()) : QColor(Qt::white);
    if (!header && !style.GetEnabled()) {
        background = DisabledCellBackground;
    }
    painter.fillRect(cell, background);
    painter.setPen(GridLineColor);
    // Each cell draws its right and bottom line; the lines on its left and top belong to its
    // neighbours.
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());

    const QRect spin = SpinRect(row, col);
    if (!spin.isEmpty()) {
        const QStyleOptionSpinBox option =
            SpinOption(*this, SpinBoxArea(cell), style.GetEnabled() != FALSE, background);
        // The local `style` is the cell's grid style and hides the widget's function of that name,
        // hence `this->`.
        this->style()->drawComplexControl(QStyle::CC_SpinBox, &option, &painter, this);
    }
    // Checked after the background, lines and arrows are drawn, so these still show around the
    // editor.
    if (grid_.IsEditing() && grid_.IsCurrentCell(row, col)) {
        return; // the editor shows the text
    }
    QRect textArea = cell.adjusted(3, 1, -3, -1);
    if (!spin.isEmpty()) {
        textArea.setRight(spin.left() - 2);
    }
    painter.setFont(CellFont(style));
    painter.setPen(ColorOf(style.GetTextColor()));
    // No single-line flag is passed, so a line break in the text starts a new line, as two-line
    // headers need.
    painter.drawText(textArea, static_cast<int>(AlignmentOf(style)),
                     ToQt(grid_.GetValueRowCol(row, col)));
}

void CDesktopGridWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Also colours the space to the right of the last column and below the last row, where no cell
    // paints.
    painter.fillRect(rect(), palette().window());
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (ROWCOL row = 0; row <= grid_.GetRowCount(); ++row) {
        for (ROWCOL col = 0; col <= grid_.GetColCount(); ++col) {
            PaintCell(painter, row, col);
        }
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    // The frame is drawn after the cells so that none of them paints over it. Its pen is 2 pixels
    // wide and centred on the outline, so the rectangle is drawn in by one pixel to stay within
    // the cell.
    if (grid_.GetCurrentCell(&row, &col)) {
        const QRect cell = CellRect(row, col);
        if (!cell.isEmpty()) {
            // The grid counts as focused during an edit too, when the focus is in its editor.
            const bool focused = hasFocus() || editor_->hasFocus();
            QPen frame(focused ? palette().highlight().color() : palette().mid().color(), 2);
            painter.setPen(frame);
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
    painter.setPen(palette().mid().color());
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so it is made smaller by one to keep the right and bottom border in view.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Brings the line edit in step with the grid's state: hidden without an edit, else laid over the
// current cell with the grid's edit text. It has to run after anything that moves cells or begins
// or ends an edit.
void CDesktopGridWidget::PlaceEditor() {
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!grid_.IsEditing() || !grid_.GetCurrentCell(&row, &col)) {
        if (editor_->isVisible()) {
            // Read before hiding, because a hidden widget loses the focus. Handing it to the grid
            // keeps the keyboard there, and focusInEvent then has the current cell announced.
            const bool hadFocus = editor_->hasFocus();
            editor_->hide();
            if (hadFocus) {
                setFocus(Qt::OtherFocusReason);
            }
        }
        return;
    }
    // Two pixels in, so the current cell's frame stays visible around the editor.
    QRect area = CellRect(row, col).adjusted(2, 2, -2, -2);
    if (const QRect spin = SpinRect(row, col); !spin.isEmpty()) {
        // Ends short of the arrows, so they can still be seen and clicked during an edit.
        area.setRight(spin.left() - 1);
    }
    const CGXStyle style = grid_.ComposedStyle(row, col);
    editor_->setFont(CellFont(style));
    editor_->setGeometry(area);
    const QString text = ToQt(grid_.GetEditText());
    // setText moves the caret to the end and drops the selection. After typing, the grid already
    // holds the editor's text, so it is skipped and the caret stays where the user has it.
    if (editor_->text() != text) {
        editor_->setText(text);
    }
    editor_->setAccessibleName(AccessibleCellText(row, col));
    if (!editor_->isVisible()) {
        editor_->show();
        // Done just when the editor appears, so further typing follows the text already there;
        // later calls leave the caret alone.
        editor_->setCursorPosition(static_cast<int>(editor_->text().size()));
    }
}

// A header cell is named by its own text alone. In the header texts runs of white space become one
// blank, so "Lower\nLimit" is read as "Lower Limit"; a data cell's value is passed on unchanged.
QString CDesktopGridWidget::AccessibleCellText(ROWCOL row, ROWCOL col) const {
    const auto oneLine = [](QString text) {
        return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    };
    const QString value = ToQt(grid_.GetValueRowCol(row, col));
    if (IsHeader(row, col)) {
        return oneLine(value);
    }
    return oneLine(ToQt(grid_.GetValueRowCol(row, 0))) + QStringLiteral(", ") +
           oneLine(ToQt(grid_.GetValueRowCol(0, col))) + QStringLiteral(", ") + value;
}

// ---- input ----

void CDesktopGridWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::optional<Hit> hit = HitAt(event->position());
    if (!hit) {
        return;
    }
    CDialog& dialog = window_.Dialog();
    // An arrow steps the cell's value and the rest of the cell is a plain click. A refused action
    // beeps, and AfterAction runs in either case.
    const CActionResult result =
        hit->spinUp ? GxClickCellSpin(dialog, HandleId(), hit->row, hit->col, *hit->spinUp)
                    : GxClickCell(dialog, HandleId(), hit->row, hit->col);
    if (!result) {
        QApplication::beep();
    }
    window_.AfterAction();
}

void CDesktopGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const std::optional<Hit> hit = HitAt(event->position());
    if (!hit || hit->spinUp) {
        // Qt sends a double click in place of the second press, so the press has to be handled
        // here. mousePressEvent calls AfterAction itself, and a point outside the cells ends there
        // without effect.
        mousePressEvent(event); // a quick second click on an arrow is a second step
        return;
    }
    if (!GxDoubleClickCell(window_.Dialog(), HandleId(), hit->row, hit->col)) {
        QApplication::beep();
    }
    window_.AfterAction();
}

void CDesktopGridWidget::keyPressEvent(QKeyEvent* event) {
    // During an edit the keys belong to the editor even if the focus has not reached it yet, so
    // they are not read as grid keys here.
    if (grid_.IsEditing() && editor_->isVisible()) {
        ForwardToEditor(event);
        return;
    }
    const std::optional<GxGridKey> key = GridKeyOf(*event);
    if (!key) {
        event->ignore(); // Escape and the rest are the dialog's
        return;
    }
    // Kept in a variable so that the pointer from constData stays valid during the call.
    const QByteArray text = event->text().toUtf8();
    if (!GxPressGridKey(window_.Dialog(), grid_, *key, text.constData())) {
        QApplication::beep();
    }
    window_.AfterAction();
}

void CDesktopGridWidget::ForwardToEditor(QKeyEvent* event) {
    // A key the editor did not use (a modifier alone, a lock key, a chord it has no use
    // for) comes back here, its parent, as Qt hands an ignored key up: it goes on to the
    // dialog, never to the editor again, which would send it back without end.
    if (forwardingKey_ || editor_->hasFocus()) {
        event->ignore();
        return;
    }
    // Keys that reach the grid before the editor has the focus are the editor's, once.
    const QScopedValueRollback forwarding(forwardingKey_, true);
    editor_->setFocus(Qt::OtherFocusReason);
    QApplication::sendEvent(editor_, event);
    // If the editor ignored the key, sendEvent has already passed it up through this widget to the
    // dialog. Accepting it here keeps the outer delivery from giving the dialog the same key
    // twice.
    event->accept();
}

// Returns true when the key has been dealt with, which keeps it from the line edit, and false to
// let the line edit handle it.
bool CDesktopGridWidget::EditorKey(QKeyEvent* event) {
    // Escape has no grid key, so it is taken out before GridKeyOf, which would give nothing for
    // it.
    if (event->key() == Qt::Key_Escape) {
        GxPressEscape(window_.Dialog());
        window_.AfterAction();
        return true;
    }
    const std::optional<GxGridKey> key = GridKeyOf(*event);
    switch (GxOwnerOfKeyWhileEditing(key)) {
    case GxEditingKeyOwner::Editor:
        return false; // the caret and the typing
    case GxEditingKeyOwner::CaretToEnd:
        editor_->setCursorPosition(static_cast<int>(editor_->text().size()));
        return true;
    case GxEditingKeyOwner::Grid:
        break;
    }
    // *key is read without a test, so GxOwnerOfKeyWhileEditing must answer Grid just for a key
    // that has a value.
    if (!GxPressGridKey(window_.Dialog(), grid_, *key)) {
        QApplication::beep();
    }
    window_.AfterAction();
    return true;
}

bool CDesktopGridWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        // The filter runs before QLineEdit gets the key, so EditorKey can take Enter or a spin key
        // away from it.
        return EditorKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == editor_ && event->type() == QEvent::ShortcutOverride) {
        // Enter and Escape in the editor are the grid's, never a shortcut's.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press
            // instead of firing a shortcut; that press then comes through this filter to
            // EditorKey.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
