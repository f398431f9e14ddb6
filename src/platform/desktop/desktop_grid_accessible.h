// SPDX-License-Identifier: MIT
// What assistive technology sees of the desktop grid: a table whose children are its
// cells, the header cells included, each named by its row's and column's headers and
// its value ("Range 3, Lower Limit (PSIA), 150.000000"), with the current cell focused.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessibility factory that gives the grid widget its table; installed once.
QAccessibleInterface* DesktopGridAccessibleFactory(const QString& className, QObject* object);
void InstallDesktopAccessibility();
