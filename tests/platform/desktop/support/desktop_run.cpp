// SPDX-License-Identifier: MIT
// Running dialogs on the desktop offscreen, step by step.
#include "platform/desktop/support/desktop_run.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

#include <cstdlib>

#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_grid_widget.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_dialog_input.h"

// Drives modal dialogs from inside their own event loops. Call queues a zero-delay timer and then
// makes the blocking call, so the timer fires in the loop that call starts; each step queues the
// next before it runs. When the steps run out, Finish closes one window per turn until none is
// left and the blocking call can return. The input helpers look up their target on each use, so
// they follow whichever dialog or box is on top. A QApplication must exist before a run.
DesktopTestApplication::DesktopTestApplication(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<QApplication>(argc, argv);
    // Otherwise closing one dialog, when it is the last window, would ask the application to quit
    // while later runs still need its event loops.
    QApplication::setQuitOnLastWindowClosed(false);
}

DesktopTestApplication::~DesktopTestApplication() = default;

// Installs its own window system and remembers the one before it, so overlapping runs must end in
// reverse order to restore the right one.
DesktopRun::DesktopRun() : previous_(AfxGetWindowSystem()) {
    AfxSetWindowSystem(&system_);
}

DesktopRun::~DesktopRun() {
    AfxSetWindowSystem(previous_);
}

int DesktopRun::Run(CDialog& dialog, std::vector<Step> steps) {
    int result = 0;
    Call([&] { result = dialog.DoModal(); }, std::move(steps));
    return result;
}

void DesktopRun::Call(const std::function<void()>& opens, std::vector<Step> steps) {
    steps_ = std::move(steps);
    context_ = std::make_unique<QObject>();
    QTimer::singleShot(0, context_.get(), [this] { RunStep(0); });
    opens();
    // Destroying the context cancels timers still pending; steps not reached when the call returns
    // are dropped.
    context_.reset();
}

void DesktopRun::RunStep(std::size_t index) {
    if (index >= steps_.size()) {
        Finish();
        return;
    }
    // Queued before the step runs because the step may block: if step 0 opens a message box, step
    // 1 must already be waiting to fire inside that box's loop.
    QTimer::singleShot(0, context_.get(), [this, index] { RunStep(index + 1); });
    steps_[index](*this);
}

void DesktopRun::Finish() {
    if (OpenBox() != nullptr) {
        AnswerBox();
    } else if (CDesktopDialog* top = system_.Topmost()) {
        GxInputEnded(top->Dialog());
        top->AfterAction();
    } else {
        // No new timer here, which ends the chain.
        return;
    }
    QTimer::singleShot(0, context_.get(), [this] { Finish(); });
}

CDesktopDialog& DesktopRun::Top() const {
    CDesktopDialog* top = system_.Topmost();
    if (top == nullptr) {
        ADD_FAILURE() << "no desktop dialog is open";
        std::abort();
    }
    return *top;
}

QWidget* DesktopRun::Control(int controlId) const {
    return Top().ControlWidget(controlId);
}

CDesktopGridWidget& DesktopRun::Grid(int controlId) const {
    CDesktopGridWidget* grid = Top().GridWidget(controlId);
    if (grid == nullptr) {
        ADD_FAILURE() << "no grid " << controlId;
        std::abort();
    }
    return *grid;
}

QWidget* DesktopRun::Focused() const {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
        window = system_.Topmost();
    }
    if (window == nullptr) {
        return QApplication::focusWidget();
    }
    // A window remembers its focus widget even while it is not the active one.
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
}

QMessageBox* DesktopRun::OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void DesktopRun::AnswerBox() {
    QMessageBox* box = OpenBox();
    if (box == nullptr) {
        ADD_FAILURE() << "no message box is open";
        return;
    }
    // The text is read before the click, since answering closes the box.
    boxes_.push_back(box->text().toStdString());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok == nullptr) {
        ADD_FAILURE() << "the box has no OK button";
        box->done(0);
        return;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
}

void DesktopRun::Type(const QString& text) {
    // One key at a time to the widget with the focus then, as the keys of a person go.
    for (const QChar character : text) {
        QTest::keyClicks(Focused(), QString(character));
    }
}

void DesktopRun::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(Focused(), key, modifiers);
}

void DesktopRun::ClickCell(unsigned row, unsigned col, bool twice) {
    CDesktopGridWidget& grid = Grid();
    const QPoint at = grid.CellRect(row, col).center();
    if (twice) {
        QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, at);
        return;
    }
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, at);
}

void DesktopRun::ClickButton(int controlId) {
    QTest::mouseClick(Control(controlId), Qt::LeftButton);
}

QImage GrabWindow(QWidget& window) {
    return window.grab().toImage();
}

void* DesktopLibraryExport(const char* name) {
    // Loaded on the first call and never closed, so returned pointers stay valid; a failed load is
    // not retried.
    static void* const library = ::dlopen(TOLVEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        ADD_FAILURE() << "cannot load " << TOLVEX_LIBRARY << ": " << ::dlerror();
        return nullptr;
    }
    return ::dlsym(library, name);
}
