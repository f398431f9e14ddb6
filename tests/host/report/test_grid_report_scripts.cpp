// SPDX-License-Identifier: MIT
// Printouts in every script: titles and cells in Latin, accented, Chinese, Japanese,
// Arabic, Hebrew and mixed text read back in their logical order, each in an embedded
// font that has its glyphs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/report/pdf_output_file.h"
#include "host/report/test_grid_report_support.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// The text with the direction marks and embeddings that pdftotext puts round
// right-to-left runs taken out, and every blank and line break.
std::string LogicalText(const std::string& text) {
    static const std::vector<std::string> marks = {"\u200E", "\u200F", "\u202A", "\u202B",
                                                   "\u202C", "\u202D", "\u202E", "\u2066",
                                                   "\u2067", "\u2068", "\u2069"};
    std::string kept = text;
    for (const std::string& mark : marks) {
        for (std::size_t at = kept.find(mark); at != std::string::npos; at = kept.find(mark)) {
            kept.erase(at, mark.size());
        }
    }
    return WithoutWhitespace(kept);
}

// One font of `pdffonts`: its name without the subset prefix, and whether it is embedded.
struct PdfFont {
    std::string name;
    bool embedded = false;
};

// The fonts `pdffonts` lists, read by the columns its rule of dashes marks out.
std::vector<PdfFont> PdfFonts(const std::string& path) {
    const ProgramResult result = RunProgram("pdffonts", {path});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    if (lines.size() < 2) {
        ADD_FAILURE() << "pdffonts wrote no table: " << result.out;
        return {};
    }
    // The rule under the headings: one run of dashes per column.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < lines[1].size(); ++at) {
        if (lines[1][at] == '-' && (at == 0 || lines[1][at - 1] == ' ')) {
            starts.push_back(at);
        }
    }
    const std::size_t embColumn = 3; // name, type, encoding, emb, ...
    std::vector<PdfFont> fonts;
    for (std::size_t i = 2; i < lines.size() && starts.size() > embColumn; ++i) {
        const std::string& line = lines[i];
        std::string name = line.substr(0, line.find(' '));
        if (name.size() > 7 && name[6] == '+') {
            name = name.substr(7); // the subset's tag
        }
        fonts.push_back({name, line.compare(starts[embColumn], 3, "yes") == 0});
    }
    return fonts;
}

struct ScriptCase {
    const char* label;
    std::string title;
    std::string cell;
    const char* fontPart; // part of the name of a font that must carry the text
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.label;
}

class PrintoutScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(PrintoutScripts, ReadBackInOrderInAnEmbeddedFontWithTheGlyphs) {
    const ScriptCase& c = GetParam();
    Printout printout;
    printout.title = c.title;
    printout.columns = {PrintColumn{1}, PrintColumn{1}};
    printout.rows = {{PrintCell{"Name", PrintBlack, PrintWhite, true},
                      PrintCell{"Value", PrintBlack, PrintWhite, true}},
                     {PrintCell{c.cell}, PrintCell{"42.000000"}}};
    ScratchFolder folder;
    const SavedPrintout saved = SavePrintoutPdf(printout, folder.path());
    ASSERT_TRUE(saved.ok()) << saved.reason;

    const std::string text = LogicalText(PdfText(saved.path));
    EXPECT_NE(text.find(LogicalText(c.title)), std::string::npos) << text;
    EXPECT_NE(text.find(LogicalText(c.cell)), std::string::npos) << text;

    bool found = false;
    for (const PdfFont& font : PdfFonts(saved.path)) {
        EXPECT_TRUE(font.embedded) << font.name;
        found = found || font.name.find(c.fontPart) != std::string::npos;
    }
    EXPECT_TRUE(found) << "no font named like " << c.fontPart;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PrintoutScripts,
    testing::Values(ScriptCase{"latin", "P1(Base) - Design Pressure Specifications", "Range 1",
                               "DejaVuSans"},
                    ScriptCase{"accented", "Raffinerie Île-de-France (Prüfung) - Façade",
                               "Überdruck ñ ø", "DejaVuSans"},
                    ScriptCase{"chinese", "北京炼油厂(基本) - 设计压力", "压力范围", "CJK"},
                    ScriptCase{"japanese", "東京プラント(ベース) - 設計圧力", "圧力の範囲", "CJK"},
                    ScriptCase{"arabic", "مصفاة النفط", "ضغط التصميم", "DejaVuSans"},
                    ScriptCase{"hebrew", "תחנת כוח", "לחץ תכנון", "DejaVuSans"},
                    ScriptCase{"mixed", "Tank خزان - 東京 (Base)", "V-101 وعاء", "CJK"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.label; });

} // namespace
