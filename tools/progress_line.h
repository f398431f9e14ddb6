// SPDX-License-Identifier: MIT
// Progress of a long store command on a terminal: one line on standard error, rewritten
// in place, ended when the work is done.
#pragma once

// True when standard error is a terminal, where progress is shown.
bool ProgressIsShown();

// Writes "COMMAND: DONE of TOTAL THINGS (P%)" over the line before; ends the line when
// `done` has reached `total`.
void ShowProgressLine(const char* command, const char* things, unsigned long long done,
                      unsigned long long total);
