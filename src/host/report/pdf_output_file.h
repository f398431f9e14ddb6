// SPDX-License-Identifier: MIT
// Printout files: a safe, unique name in the print folder for each printout, and a
// PDF that carries that name only once it is written whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/report/pdf_layout.h"
#include "host/report/pdf_printout.h"

inline constexpr std::size_t PrintoutStemLimit = 80; // bytes

// The title reduced to a file name stem that stays inside its folder: letters (of any
// script) and digits stay, a blank becomes '-', '(' ')' '-' '_' and '.' stay, anything
// else (slashes, control and format characters, invalid UTF-8) becomes '_'. A '.' at
// the start or after another '.', and a '-' at the start, become '_' too. Cut to
// PrintoutStemLimit bytes at a character boundary; never empty ("printout").
std::string SafePrintoutStem(std::string_view title);

// The stem of a printout's file name: its object's name and its title, as
// SafePrintoutStem makes "OBJECT - TITLE" safe (the object's name first, so that a long
// title is what the limit cuts), or the title alone when it names no object.
std::string PrintoutFileStem(const Printout& printout);

// How the footer names the printout's object: "OBJECT (SCOPE)", the object alone without
// a scope, empty when it names none.
std::string PrintoutObjectText(const Printout& printout);

enum class PrintoutFailure {
    None,
    FolderMissing,     // the folder does not exist
    NotAFolder,        // the path names something that is not a folder
    FolderNotWritable, // the folder refuses new files
    WriteFailed,       // the PDF could not be written (disk full, drawing error)
    WriterMissing,     // the PDF writer module cannot be loaded (not installed)
};

struct SavedPrintout {
    PrintoutFailure failure = PrintoutFailure::None;
    std::string path;   // the new file, when saved
    std::string reason; // the system's reason, when not
    bool ok() const { return failure == PrintoutFailure::None; }
};

// Writes the printout as a new file "<stem>-<n>.pdf" in `folder` (the stem as
// PrintoutFileStem makes it), with the lowest n
// from 1 that names no file there yet; nothing existing is ever replaced. The PDF is
// written to a hidden temporary file in the same folder first and takes its name only
// when complete; on any failure no file is left behind. `path` is `folder` joined with
// the file name. With a footer, it stands at the foot of every page.
SavedPrintout SavePrintoutPdf(const Printout& printout, const std::string& folder,
                              const std::optional<PdfFooter>& footer = std::nullopt);
