// SPDX-License-Identifier: MIT
// The dialog as an accessible dialog of its shown controls.
#include "platform/desktop/desktop_dialog_accessible.h"

#include <QAccessibleWidget>

#include "platform/desktop/desktop_dialog.h"

namespace {

class DialogAccessible : public QAccessibleWidget {
public:
    explicit DialogAccessible(CDesktopDialog* dialog)
        : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        if (index < 0 || index >= shown.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        const QList<QWidget*> shown = Shown();
        return static_cast<int>(shown.indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The child widgets a person can see once the dialog is, in the order Qt keeps them.
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* child : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control != nullptr && !control->isWindow() && !control->isHidden()) {
                shown.append(control);
            }
        }
        return shown;
    }
};

} // namespace

QAccessibleInterface* DesktopDialogAccessible(CDesktopDialog* dialog) {
    return new DialogAccessible(dialog);
}
