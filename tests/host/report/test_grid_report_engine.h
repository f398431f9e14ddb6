// SPDX-License-Identifier: MIT
// The printouts' own text engine (Pango over cairo) for tests of the layout: lines
// broken and measured exactly as the PDF writer breaks and measures them.
#pragma once

#include <string_view>

#include "host/report/pdf_layout.h"

// The text engine's lines, on a PDF surface that writes nowhere; one for the process.
const PdfTextLines& PrintTextLines();

// The width of `text` on one line, as the engine measures it.
double PrintTextWidth(std::string_view text, double size, bool bold);
