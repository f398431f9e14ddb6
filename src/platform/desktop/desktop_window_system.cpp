// SPDX-License-Identifier: MIT
// The desktop window system's modal loops and boxes.
#include "platform/desktop/desktop_window_system.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/desktop/desktop_accessibility.h"
#include "platform/desktop/desktop_application.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_platform_check.h"
#include "platform/framework/afx_dialog.h"
#include "platform/gridkit/gx_dialog_input.h"

namespace {

// Where the report service says a printout went: "print: PATH".
constexpr const char* PrintoutPrefix = "print: ";

// A null text becomes an empty string, so the box functions can pass their argument on untested.
// The bytes are read as UTF-8.
QString ToQt(const char* text) {
    return QString::fromUtf8(text != nullptr ? text : "");
}

// The icon is chosen by bits 4 to 7 of the type alone, so the other bits do not disturb it: 0x31 &
// 0xF0 is 0x30, a warning. A value outside the four cases gives a box without an icon.
QMessageBox::Icon IconOf(UINT type) {
    switch (type & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Removes a dialog from the stack of open ones on every way out of its loop.
class ShownEntry {
public:
    // The new dialog becomes the topmost one. The destructor pops the last entry without looking
    // at it, so entries must end in the reverse order of their making; nested modal loops, each
    // with its entry as a local, keep that order.
    ShownEntry(std::vector<CDesktopDialog*>& shown, CDesktopDialog* dialog) : shown_(shown) {
        shown_.push_back(dialog);
    }
    ~ShownEntry() { shown_.pop_back(); }
    ShownEntry(const ShownEntry&) = delete;
    ShownEntry& operator=(const ShownEntry&) = delete;

private:
    std::vector<CDesktopDialog*>& shown_;
};

} // namespace

// A platform problem leaves by exception before accessibility is installed, so a failed
// construction has installed nothing.
CDesktopWindowSystem::CDesktopWindowSystem() {
    // Qt aborts the process whose platform cannot start: find out first, and say why.
    if (const std::optional<std::string> problem = DesktopPlatformProblem()) {
        throw std::runtime_error(*problem);
    }
    InstallDesktopAccessibility();
}

CDesktopWindowSystem::~CDesktopWindowSystem() = default;

// Looks only for signs of a platform and starts nothing: true does not promise that Qt can start,
// which is what the constructor's check finds out.
bool CDesktopWindowSystem::HasDisplay() {
    if (QApplication::instance() != nullptr) {
        return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Compares addresses, so it finds this very dialog object and not another one made from the same
// template.
CDesktopDialog* CDesktopWindowSystem::FindShown(const CDialog& dialog) const {
    for (CDesktopDialog* shown : shown_) {
        if (&shown->Dialog() == &dialog) {
            return shown;
        }
    }
    return nullptr;
}

CDesktopDialog* CDesktopWindowSystem::Topmost() const {
    return shown_.empty() ? nullptr : shown_.back();
}

// An open framework dialog comes before the active window of the host. The result can be null, so
// the callers test it before they read its title.
QWidget* CDesktopWindowSystem::OwnerWindow() const {
    if (CDesktopDialog* top = Topmost()) {
        return top;
    }
    return QApplication::activeWindow(); // a host's own window, when it runs Qt
}

// Every box function ends with this call, made once its box has closed. With no dialog open it
// does nothing.
void CDesktopWindowSystem::ReturnFromBox() {
    if (CDesktopDialog* top = Topmost()) {
        top->Sync();
        top->ShowKeyboardFocus();
    }
}

// The order of the locals matters, because they are destroyed in reverse: the entry leaves shown_
// while the window still exists, the window goes before the loop that its callback refers to, and
// the application scope ends last.
void CDesktopWindowSystem::RunModalLoop(CDialog& dialog) {
    const CDesktopApplicationScope application;
    QEventLoop loop;
    // The owner is asked for before the new window enters shown_; afterwards OwnerWindow would
    // name the new window itself.
    CDesktopDialog window(dialog, OwnerWindow(), [&loop] { loop.quit(); });
    const ShownEntry entry(shown_, &window);
    window.show();
    window.raise();
    window.activateWindow();
    window.Sync();
    // QEventLoop forgets a quit that comes before exec. A dialog that ended while it was being
    // shown must therefore not enter the loop, where it could wait with nothing left to end it.
    if (!dialog.HasEnded()) {
        loop.exec(QEventLoop::DialogExec);
    }
    // The loop also ends when the application quits: the user's input has then ended.
    if (!dialog.HasEnded()) {
        GxInputEnded(dialog);
    }
    window.hide();
}

// Only the icon is taken from the type. The box has a single OK button, so the result is IDOK
// however the user closes it.
int CDesktopWindowSystem::ShowMessageBox(const char* text, UINT type) {
    const CDesktopApplicationScope application;
    QWidget* owner = OwnerWindow();
    // The box borrows its owner's title; without an owner the title is empty.
    QMessageBox box(IconOf(type), owner != nullptr ? owner->windowTitle() : QString(), ToQt(text),
                    QMessageBox::Ok, owner);
    box.exec();
    ReturnFromBox();
    return IDOK;
}

void CDesktopWindowSystem::ShowGridWarning(const char* text) {
    const CDesktopApplicationScope application;
    QWidget* owner = OwnerWindow();
    QMessageBox box(QMessageBox::Warning, owner != nullptr ? owner->windowTitle() : QString(),
                    ToQt(text), QMessageBox::Ok, owner);
    box.exec();
    ReturnFromBox();
}

// A notice that starts with the printout prefix gets a clearer text and a second button that opens
// the folder; any other notice is shown as it came.
void CDesktopWindowSystem::ShowNotice(const char* text) {
    const CDesktopApplicationScope application;
    QWidget* owner = OwnerWindow();
    const QString notice = ToQt(text);
    QMessageBox box(QMessageBox::Information, owner != nullptr ? owner->windowTitle() : QString(),
                    notice, QMessageBox::Ok, owner);
    QPushButton* openFolder = nullptr;
    QString folder;
    if (notice.startsWith(QLatin1String(PrintoutPrefix))) {
        // The prefix is plain ASCII, so its byte count is also its length in the QString. From
        // "print: /tmp/a.pdf" the first 7 characters are dropped, which leaves the path
        // "/tmp/a.pdf" and the folder "/tmp".
        const QString path = notice.mid(static_cast<qsizetype>(std::strlen(PrintoutPrefix)));
        folder = QFileInfo(path).absolutePath();
        box.setText(QStringLiteral("The printout was saved as %1").arg(path));
        openFolder = box.addButton(QStringLiteral("Open &Folder"), QMessageBox::ActionRole);
    }
    box.exec();
    // openFolder stays null for a plain notice, so the folder, still empty then, is not opened.
    // The box must still exist here, as it is asked which button was clicked.
    if (openFolder != nullptr && box.clickedButton() == openFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
    ReturnFromBox();
}

// A dialog is refreshed when the window is the dialog itself or one of its direct children. A
// window that belongs to no open dialog is ignored.
void CDesktopWindowSystem::Invalidate(CWnd& window) {
    for (CDesktopDialog* shown : shown_) {
        CDialog& dialog = shown->Dialog();
        bool inDialog = &window == &dialog;
        for (const CWnd* child : dialog.Children()) {
            inDialog = inDialog || child == &window;
        }
        // The dialog is also the timer's context object: if it is destroyed before the loop's next
        // turn, Qt drops the call and the captured pointer is not used. Each call queues its own
        // Sync.
        if (inDialog) {
            // Shown once the framework's change is complete, on the next turn of the loop.
            QTimer::singleShot(0, shown, [shown] { shown->Sync(); });
        }
    }
}
