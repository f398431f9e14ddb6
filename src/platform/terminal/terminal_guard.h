// Puts a terminal back as the program found it on every way out: a normal end, an
// uncaught exception, exit, and the signals that end a program (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), whose handler restores the terminal and then raises the signal
// again with the disposition it had before. SIGTSTP restores the terminal and stops; on
// SIGCONT the program is told to take the screen back and redraw.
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

    // True once after the program was continued from a stop.
    bool TakeResumed();

    // Writes the restore sequence and restores the settings now; safe in a signal
    // handler. Nothing happens when no guard is armed.
    static void RestoreNow();
};
