// SPDX-License-Identifier: MIT
// Running framework dialogs on the desktop window system, offscreen, the way a person
// works them: a list of steps, each run from the event loop of whatever is open at the
// time (a dialog, or a message box a step opened), with the real widgets' keys and
// clicks sent through QtTest.
#pragma once

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window_system.h"

class CDesktopDialog;
class CDesktopGridWidget;
class CDialog;
class QApplication;
class QMessageBox;
class QWidget;

// The QApplication of a test program, made by its main: on the offscreen platform unless
// QT_QPA_PLATFORM names another.
class DesktopTestApplication {
public:
    DesktopTestApplication(int& argc, char** argv);
    ~DesktopTestApplication();
    DesktopTestApplication(const DesktopTestApplication&) = delete;
    DesktopTestApplication& operator=(const DesktopTestApplication&) = delete;

private:
    std::unique_ptr<QApplication> application_;
};

class DesktopRun {
public:
    using Step = std::function<void(DesktopRun&)>;

    DesktopRun();
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // Runs the dialog modally with the steps. Step i + 1 runs on the next turn of the
    // event loop after step i, inside the loop of a box that step i opened, if any.
    // Dialogs and boxes left open after the last step get Escape and OK. Gives
    // DoModal's result.
    int Run(CDialog& dialog, std::vector<Step> steps);
    // The same for a call that opens dialogs itself, such as a library's export.
    void Call(const std::function<void()>& opens, std::vector<Step> steps);

    CDesktopWindowSystem& System() { return system_; }
    // The topmost open desktop dialog; fails the test when there is none.
    CDesktopDialog& Top() const;
    // The widget of a control of the topmost dialog, and its grid widget.
    QWidget* Control(int controlId) const;
    CDesktopGridWidget& Grid(int controlId = 1000) const;
    // The widget that has the keyboard focus, else the topmost window.
    QWidget* Focused() const;

    // The message box open now, or null.
    static QMessageBox* OpenBox();
    // Answers the open box with its OK button, keeping its text in Boxes(); fails the
    // test when none is open.
    void AnswerBox();
    const std::vector<std::string>& Boxes() const { return boxes_; }

    // Keys and clicks as a person makes them, on the widget with the focus.
    void Type(const QString& text);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void ClickCell(unsigned row, unsigned col, bool twice = false);
    void ClickButton(int controlId);

private:
    void RunStep(std::size_t index);
    void Finish();

    CDesktopWindowSystem system_;
    CWindowSystem* previous_;
    std::vector<Step> steps_;
    std::vector<std::string> boxes_;
    std::unique_ptr<QObject> context_; // cancels the pending steps when the run ends
};

// An export of the design criteria library the build made, loaded once for the process
// as a host loads it; null when it cannot be found.
void* DesktopLibraryExport(const char* name);

// The window grabbed as a person sees it.
QImage GrabWindow(QWidget& window);
