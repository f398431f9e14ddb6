// SPDX-License-Identifier: MIT
// What the tests look at in the grid report service (grid_report.h), kept out of the
// service's own header so that it never reaches a host: calls of GRInit and GRTerminate
// since the process began, whether the service runs, the title PrintGrid would use, the
// path of the last printout made since the service started (empty when none).
#pragma once

#include <string>

int GRInitCount();
int GRTerminateCount();
bool GRIsRunning();
std::string GRCurrentTitle();
std::string GRLastPrintoutPath();
