// SPDX-License-Identifier: MIT
// The text of a printout as pdftotext reads it, for the print tests.
#pragma once

#include <string>

// What `pdftotext -enc UTF-8 -layout FILE -` writes; empty, with a test failure, when it
// cannot read the file.
std::string PdfText(const std::string& path);

// The text with every blank, tab and line break taken out, so that a title wrapped over
// lines still compares whole.
std::string Squeezed(const std::string& text);
