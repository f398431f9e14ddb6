// SPDX-License-Identifier: MIT
// The host's grid report service: prints a grid under a title as a new PDF file in
// the print folder and tells the window system where it went. Started with GRInit and
// stopped with GRTerminate; operations report success as 1 and failure as 0.
#pragma once

#include <string>
#include <vector>

#include "host/report/pdf_printout.h"

class CGXGridCore;

// Starts the service; starting it again while it runs changes nothing. Returns 1.
int GRInit();
// Stops the service and forgets every title and printout; returns 1, or 0 when it was
// not running.
int GRTerminate();

// Keeps `text` (null: empty) as the title of the next printout of a grid; the last
// title set is the one printed, whichever grid it was set for (`grid` may be null).
// `repeatOnEachPage` nonzero repeats the title at the top of every page of the printout,
// 0 prints it on the first page only. Refused (0) while the service is stopped.
int SetGridHeader(CGXGridCore* grid, const char* text, int repeatOnEachPage);

// Keeps the object the next printout of a grid shows and its scope (null: none), as the
// title is kept; its name goes into the printout's file name, the name and scope into
// the footer of every page. Refused (0) while the service is stopped.
int SetGridObject(CGXGridCore* grid, const char* objectName, const char* objectScope);

// Keeps the further parts of the footer of the next printout of a grid (after its
// object), as the object is kept. Refused (0) while the service is stopped.
int SetGridFooterParts(CGXGridCore* grid, std::vector<std::string> parts);

// Prints the grid as it shows it: the title set before, the header row, the row labels
// and every cell with its text, text colour and background, on as many pages as it
// needs, each with a footer of the date and time of printing, the object set before
// and its scope, and "page N of M" in the locale of the number text. The PDF becomes a new file in
// the print folder, and the window system is told its path with the notice "print: PATH" (without a
// window system, that line goes to standard error). While the service is stopped, or when the
// folder is missing or cannot be written, a message box says what went wrong and what to do, no
// file is made and the result is 0. `flags` is accepted and has no meaning here.
int PrintGrid(CGXGridCore* grid, int flags);

// Prints a printout made by hand, exactly as PrintGrid prints a grid's.
int GRPrintPrintout(const Printout& printout);

// What PrintGrid prints of a grid: the cells as the grid composes them, under `title`
// (the printout names no object).
Printout GRPrintoutOfGrid(const CGXGridCore& grid, const std::string& title,
                          bool repeatTitle = true);

// The folder that receives printouts: the one set here when not empty, else the
// environment variable TOLVEX_PRINT_DIR when set and not empty, else the current folder.
// The setting belongs to the host and lasts across starts and stops of the service;
// null or empty clears it.
void GRSetPrintFolder(const char* dir);
std::string GRPrintFolder();
