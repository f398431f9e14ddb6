// SPDX-License-Identifier: MIT
// The accessibility factory: which of our widgets gets which interface.
#include "platform/desktop/desktop_accessibility.h"

#include <QAccessible>
#include <QLineEdit>

#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_dialog_accessible.h"
#include "platform/desktop/desktop_editor_accessible.h"
#include "platform/desktop/desktop_grid_accessible.h"
#include "platform/desktop/desktop_grid_widget.h"

QAccessibleInterface* DesktopAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name first and, after a null answer, again with the name
    // of each base class. Returning null therefore leaves a widget to Qt's own interfaces.
    if (className == QLatin1String("CDesktopGridWidget")) {
        if (auto* grid = qobject_cast<CDesktopGridWidget*>(object)) {
            return DesktopGridAccessible(grid);
        }
    }
    if (className == QLatin1String("CDesktopDialog")) {
        if (auto* dialog = qobject_cast<CDesktopDialog*>(object)) {
            return DesktopDialogAccessible(dialog);
        }
    }
    if (className == QLatin1String("CDesktopCellEditor")) {
        auto* grid = qobject_cast<CDesktopGridWidget*>(object->parent());
        // Only the editor its grid currently names gets the cell interface; any other falls
        // through to null and is then asked for as a QLineEdit.
        if (grid != nullptr && grid->Editor() == object) {
            return DesktopEditorAccessible(grid);
        }
    }
    return nullptr;
}

void InstallDesktopAccessibility() {
    // A function-local static is initialised once, so repeated calls install nothing more. The
    // comma expression supplies a value because installFactory returns none.
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(DesktopAccessibleFactory), true);
}
