// SPDX-License-Identifier: MIT
// What a printout shows, apart from any grid or drawing: a title and a table of ruled
// cells, each with its text, text colour and background. The report service builds it
// from a grid; the PDF writer draws it.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/afx_types.h"

inline constexpr COLORREF PrintBlack = RGB(0, 0, 0);
inline constexpr COLORREF PrintWhite = RGB(255, 255, 255);

// One cell as the grid shows it. A line break inside the text starts a new line.
struct PrintCell {
    std::string text; // UTF-8
    COLORREF textColour = PrintBlack;
    COLORREF background = PrintWhite;
    bool header = false; // a header or label cell: bold and centred
};

// A column's width, relative to the other columns (the grid's own width units).
struct PrintColumn {
    double width = 1.0;
};

struct Printout {
    std::string title; // UTF-8, of any length
    // Nonzero repeats the title at the top of every page, else it stands on the first only.
    bool repeatTitle = true;
    std::vector<PrintColumn> columns;
    // Rows from the top; rows made only of header cells at the top of the table are
    // repeated at the top of every following page.
    std::vector<std::vector<PrintCell>> rows;
    // The object whose data the printout shows and its scope (UTF-8; empty when it shows
    // no object): named in the file's name and in the footer of every page.
    std::string objectName;
    std::string objectScope;
    // Further parts of the footer of every page, after the object: what the data shown
    // stands at ("revision 4, head 3f2a9c1b7d04", "edited, not stored").
    std::vector<std::string> footerParts;
};
