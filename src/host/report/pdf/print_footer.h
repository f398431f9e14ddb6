// SPDX-License-Identifier: MIT
// The report service's own footer of a printout, in the user's locale: the date and time
// of printing, and "page N of M". Part of the PDF writer's module (pdf_writer.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "host/report/pdf_layout.h"

// The date and time in the locale's medium date and short time form (en_US:
// "Dec 22, 2026, 7:45 PM"), in the named time zone, or the system's when it is empty.
std::string PrintedAtText(std::chrono::system_clock::time_point when, const std::string& locale,
                          const std::string& timeZone = "");

// "page N of M" in the locale's language where it is one of those known here, in English
// otherwise, with the numbers in the locale's digits.
std::string PageOfText(std::size_t page, std::size_t pageCount, const std::string& locale);

// The footer of a printout made now, in the locale of the process's number text: its
// first item the date and time of printing.
PdfFooter PrintFooterNow();
