// SPDX-License-Identifier: MIT
// Writing texts into a scripted run's transcript.
#include "platform/scripted/script_transcript.h"

#include "platform/framework/afx_types.h"

namespace {
// Writes texts so that each stays on one transcript line, with one rule for line breaks shared by
// the bare and the quoted form, and turns end codes into names.
void AppendLineSafe(std::string& out, char c) {
    if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else {
        out += c;
    }
}
} // namespace

std::string TranscriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        AppendLineSafe(out, c);
    }
    return out;
}

std::string QuotedTranscriptText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Doubling the backslash keeps a typed backslash and n, written \\n, apart from a line
        // break, written \n. The bare form does not make that distinction.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
            continue;
        }
        AppendLineSafe(out, c);
    }
    return out + "\"";
}

std::string EndCodeName(int code) {
    if (code == IDOK) {
        return "IDOK";
    }
    if (code == IDCANCEL) {
        return "IDCANCEL";
    }
    return std::to_string(code);
}
