// SPDX-License-Identifier: MIT
// A framework dialog on the desktop: a QDialog with one widget per control, each at its
// template place converted from dialog units. The framework keeps the dialog's state
// (texts, visible and enabled states, the focus, the grid's cells); this window shows
// it, and hands each click, key and typed text to the framework's and the grid kit's
// user actions, then shows the state anew.
#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "platform/desktop/desktop_dialog_units.h"

class CDialog;
class CWnd;
class CDesktopGridWidget;

class CDesktopDialog : public QDialog {
    Q_OBJECT

public:
    // The window of `dialog`, whose controls exist; `owner` is the window it is modal
    // over (null: the application). `ended` is called once the dialog has ended.
    CDesktopDialog(CDialog& dialog, QWidget* owner, std::function<void()> ended);
    ~CDesktopDialog() override;

    CDialog& Dialog() const { return dialog_; }
    const CDesktopDialogUnits& Units() const { return units_; }
    // The widget that shows control `controlId`, or null.
    QWidget* ControlWidget(int controlId) const;
    // The grid widget of control `controlId`, or null.
    CDesktopGridWidget* GridWidget(int controlId) const;

    // Shows the framework's state: caption, texts, visible and enabled states, focus.
    void Sync();
    // After a user's action: shows the state, and ends the window's loop when the
    // dialog has ended.
    void AfterAction();
    // After a box over the dialog closed: the focus is marked as after Tab, so that the
    // user sees where the box left it (at the entry it found wrong).
    void ShowKeyboardFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Qt's own ways of ending a dialog: both are the user's Escape and close box.
    void reject() override;
    void accept() override;

private:
    void CreateWidgets();
    QWidget* CreateWidget(CWnd& control);
    void SyncControl(CWnd& control, QWidget& widget);
    void SyncFocus();
    // Carries out a user's action, beeps when it was refused, then AfterAction.
    void Act(const std::function<bool()>& action);

    CDialog& dialog_;
    CDesktopDialogUnits units_;
    std::function<void()> ended_;
    std::map<int, QWidget*> widgets_; // children of this window, owned by it (Qt parents)
    bool syncing_ = false;
    bool endedSignalled_ = false;
};
