// SPDX-License-Identifier: MIT
// Puts a terminal back as the program found it on every way out: a normal end, an
// uncaught exception, exit, and the signals that end a program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), whose handler restores the terminal and then raises the signal
// again with the disposition it had before. SIGTSTP restores the terminal and stops; on
// SIGCONT the program is told to take the screen back and redraw.
//
// While the screen is up, what the program writes to standard error (the store's reasons,
// a server's notices) would land raw across the dialog; when standard error is the
// terminal, it is held in a file of its own instead, and written out, in order, when the
// terminal is put back, on each of those ways out.
#pragma once

#include <string>

class CTerminalGuard {
public:
    // Remembers the settings of the terminal `fd` (the one the screen writes to) and
    // installs the handlers. One guard at a time; a second one throws.
    explicit CTerminalGuard(int fd);
    // Puts the settings and the previous handlers back.
    ~CTerminalGuard();
    CTerminalGuard(const CTerminalGuard&) = delete;
    CTerminalGuard& operator=(const CTerminalGuard&) = delete;

    // The bytes that put the screen back (leave the alternate screen, show the cursor,
    // stop mouse reports, plain attributes); written before the settings are restored.
    // Longer sequences are cut to 255 bytes.
    void SetRestoreSequence(const std::string& bytes);

    // Holds what is written to standard error from now until the terminal is put back,
    // when standard error is the guarded terminal; nothing happens when it is not, or
    // when it is held already.
    void HoldStandardError();

    // True once after the program was continued from a stop.
    bool TakeResumed();

    // Writes the restore sequence, restores the settings and writes out what standard
    // error held, now; safe in a signal handler. Nothing happens when no guard is armed.
    static void RestoreNow();
};
