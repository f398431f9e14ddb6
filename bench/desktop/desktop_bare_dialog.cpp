// SPDX-License-Identifier: MIT
// The yardstick of the desktop's cold start: a bare Qt program that shows an empty dialog
// with a caption and waits, as tolvex-host's desktop dialog does, until it is closed.
// Usage: desktop_bare_dialog CAPTION
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Bare"));
    dialog.resize(693, 388);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
