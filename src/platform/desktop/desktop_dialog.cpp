// SPDX-License-Identifier: MIT
// The desktop dialog: its widgets, the framework's state shown on them, and the user's
// actions handed to the framework and the grid kit.
#include "platform/desktop/desktop_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/desktop/desktop_controls.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/framework/afx_access_key.h"
#include "platform/framework/afx_controls.h"
#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_module_state.h"
#include "platform/framework/afx_up_down_keys.h"
#include "platform/gridkit/gx_dialog_input.h"
#include "platform/gridkit/gx_grid_wnd.h"

namespace {

// The property that names the framework control a widget shows.
constexpr const char* ControlIdProperty = "tolvexControlId";

QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A control's text as a person reads it: without the marks of its access key.
QString ShownText(const std::string& text) {
    return ToQt(AfxAccessKeyText(text).shown);
}

// The text of the static text that labels an edit box: the one on its line, left of it.
QString LabelOf(const CDialog& dialog, const CWnd& edit) {
    const CRect& place = edit.GetWindowRect();
    for (const CWnd* child : dialog.Children()) {
        const CRect& other = child->GetWindowRect();
        // The two vertical spans must truly overlap; touching is not enough. With an edit box from
        // 18 to 30, a text from 10 to 18 is not on its line, while one from 20 to 28 is. Where
        // several texts qualify, the first in child order is taken, not the nearest.
        const bool onItsLine = other.top < place.bottom && other.bottom > place.top;
        if (child->GetClassName() == AfxStaticClass && onItsLine && other.right <= place.left) {
            return ShownText(child->GetWindowText().str());
        }
    }
    return {};
}

// The reason Qt is given for a focus the framework moved: the style marks the focus
// after Tab and Shift+Tab, as a keyboard user needs, and not after a click.
Qt::FocusReason QtFocusReason(AfxFocusReason reason) {
    switch (reason) {
    case AfxFocusReason::Tab:
        return Qt::TabFocusReason;
    case AfxFocusReason::Backtab:
        return Qt::BacktabFocusReason;
    case AfxFocusReason::Mouse:
        return Qt::MouseFocusReason;
    case AfxFocusReason::Other:
        break;
    }
    return Qt::OtherFocusReason;
}

// The reason the framework is given for a focus Qt moved itself.
AfxFocusReason FrameworkFocusReason(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
        return AfxFocusReason::Tab;
    case Qt::BacktabFocusReason:
        return AfxFocusReason::Backtab;
    case Qt::MouseFocusReason:
        return AfxFocusReason::Mouse;
    default:
        return AfxFocusReason::Other;
    }
}

} // namespace

CDesktopDialog::CDesktopDialog(CDialog& dialog, QWidget* owner, std::function<void()> ended)
    : QDialog(owner), dialog_(dialog), units_(QApplication::font()), ended_(std::move(ended)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // With an owner, only the windows it belongs to are blocked; without one there is no window to
    // block, so the whole application is.
    setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    setFont(QApplication::font());
    if (const CDialogTemplate* shape = dialog.GetDialogTemplate()) {
        setFixedSize(units_.X(shape->width), units_.Y(shape->height));
    }
    // The widgets must exist before Sync, which fills in the texts, states and names that
    // CreateWidgets leaves unset.
    CreateWidgets();
    Sync();
}

CDesktopDialog::~CDesktopDialog() = default;

QWidget* CDesktopDialog::ControlWidget(int controlId) const {
    const auto found = widgets_.find(controlId);
    return found != widgets_.end() ? found->second : nullptr;
}

CDesktopGridWidget* CDesktopDialog::GridWidget(int controlId) const {
    return qobject_cast<CDesktopGridWidget*>(ControlWidget(controlId));
}

void CDesktopDialog::CreateWidgets() {
    for (CWnd* control : dialog_.Children()) {
        QWidget* widget = CreateWidget(*control);
        widget->setGeometry(units_.Rect(control->GetWindowRect()));
        // The id stored on the widget, together with the event filter, lets eventFilter trace a
        // focus event back to its framework control.
        widget->setProperty(ControlIdProperty, control->GetDlgCtrlID());
        widget->installEventFilter(this);
        widgets_[control->GetDlgCtrlID()] = widget;
    }
}

// The first matching test decides the widget, so the order matters: a picture is looked for before
// the plain static text, and whatever matches nothing becomes an empty frame. Each widget is made
// a child of the dialog, which deletes it.
QWidget* CDesktopDialog::CreateWidget(CWnd& control) {
    const int id = control.GetDlgCtrlID();
    if (auto* host = dynamic_cast<CGXGridHandleWnd*>(&control); host && host->GetGrid()) {
        auto* grid = new CDesktopGridWidget(*this, *host, this);
        // The in-cell editor takes the focus itself, so it needs the same filter and id property
        // as the grid around it.
        grid->installEditorFilter(this, ControlIdProperty);
        return grid;
    }
    if (AfxIsButton(control)) {
        auto* button = new QPushButton(this);
        // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would
        // click itself on Enter. With this off, Enter on a button that is not the default reaches
        // keyPressEvent, and the framework decides what it does.
        button->setAutoDefault(false);
        button->setDefault((control.GetStyle() & BS_DEFPUSHBUTTON) != 0);
        connect(button, &QPushButton::clicked, this,
                [this, id] { Act([this, id] { return bool(dialog_.ClickButton(id)); }); });
        return button;
    }
    if (AfxIsEditBox(control)) {
        auto* edit = new CDesktopEditBox(this);
        if ((control.GetExStyle() & WS_EX_RIGHT) != 0) {
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // textEdited is sent for the user's edits but not for setText, so the text written by
        // SyncControl does not come back as typing.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            Act([this, id, text] { return bool(dialog_.TypeText(id, text.toStdString())); });
        });
        if (const CSpinButtonCtrl* upDown = AfxArrowKeysUpDown(dialog_, control)) {
            // The keys are reported under the up-down control's id, not the box's, and so take the
            // same path as a click on its arrows.
            edit->SetArrowKeys([this, spinId = upDown->GetDlgCtrlID()](bool up) {
                Act([this, spinId, up] { return bool(dialog_.ClickSpinArrow(spinId, up)); });
            });
        }
        return edit;
    }
    if (dynamic_cast<CSpinButtonCtrl*>(&control) != nullptr) {
        return new CDesktopSpinArrows(
            [this, id](bool up) {
                Act([this, id, up] { return bool(dialog_.ClickSpinArrow(id, up)); });
            },
            this);
    }
    if (auto* picture = dynamic_cast<CStatic*>(&control); picture && picture->IsPicture()) {
        const CBitmapResource* bitmap = AfxFindBitmap(picture->GetBitmapId());
        // A missing bitmap gives an empty SVG, which the renderer finds invalid: the picture keeps
        // its place and draws nothing.
        const QByteArray svg =
            bitmap != nullptr ? QByteArray::fromStdString(bitmap->svg) : QByteArray();
        auto* shown = new CDesktopPicture(svg, this);
        shown->setFocusPolicy(Qt::NoFocus);
        return shown;
    }
    if (control.GetClassName() == AfxStaticClass) {
        auto* label = new QLabel(this);
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

void CDesktopDialog::Sync() {
    // While this is set, eventFilter ignores focus events. Hiding or disabling a widget, or
    // calling setFocus, can move Qt's focus, and that must not be reported to the framework as the
    // user's doing.
    syncing_ = true;
    setWindowTitle(ToQt(dialog_.GetWindowText().str()));
    for (CWnd* control : dialog_.Children()) {
        if (QWidget* widget = ControlWidget(control->GetDlgCtrlID())) {
            SyncControl(*control, *widget);
        }
    }
    // Focus comes last, since a widget still hidden or disabled from the previous state could not
    // take it.
    SyncFocus();
    syncing_ = false;
}

void CDesktopDialog::SyncControl(CWnd& control, QWidget& widget) {
    widget.setVisible(control.IsWindowVisible());
    widget.setEnabled(control.IsWindowEnabled());
    const std::string text = control.GetWindowText().str();
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        button->setText(ToQt(text));
        button->setAccessibleName(ShownText(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // setText moves the cursor to the end and drops the undo history. As Sync runs after each
        // typed letter, setting an equal text would throw the cursor out of the middle of a word.
        if (edit->text() != ToQt(text)) {
            edit->setText(ToQt(text));
        }
        edit->setAccessibleName(LabelOf(dialog_, control));
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(ShownText(text));
        label->setAccessibleName(ShownText(text));
        // The template measured its texts in another font: a text that is wider here
        // grows to the right, as far as the dialog goes, instead of being cut.
        const QRect place = units_.Rect(control.GetWindowRect());
        // With a place 60 wide at left 20 in a dialog 200 wide, a text needing 75 gets 75 and one
        // needing 300 gets 180. A text needing 40 keeps the 60, as the label never becomes
        // narrower than its place.
        const int needed = std::min(label->sizeHint().width(), width() - place.left());
        label->resize(std::max(place.width(), needed), place.height());
    } else if (auto* grid = qobject_cast<CDesktopGridWidget*>(&widget)) {
        grid->Sync();
    } else if (auto* picture = qobject_cast<CDesktopPicture*>(&widget)) {
        // A picture without a text of its own is named by its image's title.
        picture->setAccessibleName(text.empty() ? picture->Title() : ShownText(text));
    }
}

void CDesktopDialog::SyncFocus() {
    const CWnd* focus = dialog_.GetFocusedControl();
    // When the framework has no focused control, Qt's focus stays where it is.
    if (focus == nullptr) {
        return;
    }
    QWidget* widget = ControlWidget(focus->GetDlgCtrlID());
    if (auto* grid = qobject_cast<CDesktopGridWidget*>(widget)) {
        widget = grid->FocusTarget();
    }
    // Before the dialog is shown no child counts as visible, so the Sync in the constructor sets
    // no focus; a later one does. Skipping a widget that already has the focus avoids needless
    // focus events.
    if (widget != nullptr && !widget->hasFocus() && widget->isVisible()) {
        widget->setFocus(QtFocusReason(dialog_.GetFocusReason()));
    }
}

void CDesktopDialog::ShowKeyboardFocus() {
    // Styles read this window attribute to decide whether to draw the focus mark. The focused
    // widget is repainted because setting the attribute alone does not redraw it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focus = focusWidget()) {
        focus->update();
    }
}

void CDesktopDialog::AfterAction() {
    // A dialog that is neither open nor ended has not started, so there is nothing to show or
    // signal yet.
    if (!dialog_.IsOpen() && !dialog_.HasEnded()) {
        return;
    }
    Sync();
    if (dialog_.HasEnded() && !endedSignalled_) {
        // Set before the callback runs, so that an action arriving during it cannot signal the end
        // a second time.
        endedSignalled_ = true;
        if (ended_) {
            ended_();
        }
    }
}

// User actions pass through here: the framework changes its state first, then AfterAction copies
// the result back onto the widgets. An action returning false beeps but is still followed by a
// Sync, which undoes what the widget showed on its own, such as a refused letter. Once the dialog
// has ended, actions are dropped.
void CDesktopDialog::Act(const std::function<bool()>& action) {
    if (dialog_.HasEnded()) {
        return;
    }
    if (!action()) {
        QApplication::beep();
    }
    AfterAction();
}

void CDesktopDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is not passed on to QDialog, which would click its own default button.
        Act([this] { return bool(dialog_.PressEnter()); });
        return;
    case Qt::Key_Escape:
        Act([this] {
            // The Escape key goes through the grid kit, whereas closing the window calls the
            // dialog's PressEscape directly.
            GxPressEscape(dialog_);
            return true;
        });
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CDesktopDialog::closeEvent(QCloseEvent* event) {
    if (dialog_.HasEnded()) {
        event->accept();
        return;
    }
    event->ignore(); // the window goes when the dialog has ended
    Act([this] {
        dialog_.PressEscape();
        // True means no beep: closing is not treated as a refused action, even if the dialog stays
        // open.
        return true;
    });
}

// QDialog's own version would hide the window at once. Here the framework is asked, and the window
// stays until the dialog has really ended.
void CDesktopDialog::reject() {
    Act([this] {
        dialog_.PressEscape();
        return true;
    });
}

// Deliberately empty: QDialog's version would close the window without the framework having ended
// the dialog.
void CDesktopDialog::accept() {}

bool CDesktopDialog::focusNextPrevChild(bool next) {
    // The framework moves the focus, and the Sync in Act then brings Qt's focus after it.
    Act([this, next] { return bool(GxMoveAlongTabOrder(dialog_, next)); });
    // True even when the move was refused, so that Qt does not look for a next widget by its own
    // tab order.
    return true;
}

bool CDesktopDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || syncing_ || dialog_.HasEnded()) {
        return QDialog::eventFilter(watched, event);
    }
    const QVariant id = watched->property(ControlIdProperty);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Tab and the framework's own focus changes are the framework's already.
    if (id.isValid() && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        const int controlId = id.toInt();
        const CWnd* focus = dialog_.GetFocusedControl();
        // A focus event for the control that already has the framework's focus, as when focus
        // passes between a grid and its editor under one id, needs no action. Otherwise the
        // framework is asked; if it refuses, the Sync in Act returns Qt's focus to the framework's
        // control.
        if (focus == nullptr || focus->GetDlgCtrlID() != controlId) {
            Act([this, controlId, reason] {
                return bool(GxSetFocusTo(dialog_, controlId, FrameworkFocusReason(reason)));
            });
        }
    }
    // The event is passed on in either case, so the widget still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}
