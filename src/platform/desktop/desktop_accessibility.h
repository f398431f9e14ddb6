// SPDX-License-Identifier: MIT
// The accessibility factory of the desktop window system: the interfaces it gives its
// dialogs, its grids and their in-cell editors (the other widgets keep Qt's own).
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

QAccessibleInterface* DesktopAccessibleFactory(const QString& className, QObject* object);
// Installs the factory, once for the process.
void InstallDesktopAccessibility();
