// SPDX-License-Identifier: MIT
// Helpers of the report service tests: scratch folders, and pdftotext and pdfinfo run
// as child processes.
#include "host/report/test_grid_report_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/report/grid_report.h"
#include "support/run_program.h"

namespace {

// Runs a program found on PATH with `arguments` (the program's name first) and gives
// what it wrote to standard output; `ok` tells whether it exited with 0.
std::string RunProgram(const std::vector<std::string>& arguments, bool& ok) {
    // Needs at least the program's name: front() and begin() + 1 are undefined for an empty list.
    // The leading :: reaches the shared function, which this one of the same name would hide.
    const ProgramResult result =
        ::RunProgram(arguments.front(), {arguments.begin() + 1, arguments.end()});
    ok = result.exitCode == 0;
    return result.out;
}

} // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tolvex-report-XXXXXX").string();
    // mkdtemp writes the chosen letters over the XXXXXX in the buffer itself, so afterwards
    // pattern holds the real path.
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "cannot make a scratch folder";
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A test may have taken rights away from the folder; the owner gets them back so that its
    // entries can be removed. Errors go to ignored, because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order; sorting lets tests compare with a written list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string PdfText(const std::string& path) {
    bool ok = false;
    std::string text = RunProgram({"pdftotext", "-enc", "UTF-8", path, "-"}, ok);
    EXPECT_TRUE(ok) << "pdftotext could not read " << path;
    return ok ? text : std::string();
}

int PdfPageCount(const std::string& path) {
    bool ok = false;
    const std::string info = RunProgram({"pdfinfo", path}, ok);
    if (!ok) {
        return -1;
    }
    const std::size_t at = info.find("Pages:");
    if (at == std::string::npos) {
        return -1;
    }
    // Skips the six characters of "Pages:"; atoi passes over the blanks after it, so "Pages:   2"
    // gives 2.
    return std::atoi(info.c_str() + at + 6);
}

int PageRaster::CountNear(int r, int g, int b, int tolerance) const {
    int count = 0;
    // Steps a pixel at a time; the i + 2 bound leaves out an incomplete pixel at the end and does
    // no harm on an empty image.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (std::abs(rgb[i] - r) <= tolerance && std::abs(rgb[i + 1] - g) <= tolerance &&
            std::abs(rgb[i + 2] - b) <= tolerance) {
            ++count;
        }
    }
    return count;
}

PageRaster RenderFirstPage(const std::string& path, const std::string& scratchFolder) {
    const std::string prefix = scratchFolder + "/rendered";
    bool ok = false;
    // With -singlefile the output is named prefix.ppm without a page number, which is the name
    // opened below. At 100 dots an inch, a page 8.5 inches wide becomes 850 pixels wide.
    RunProgram({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-singlefile", path, prefix}, ok);
    EXPECT_TRUE(ok) << "pdftoppm could not render " << path;
    PageRaster raster;
    std::ifstream image(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    image >> magic >> raster.width >> raster.height >> maximum;
    image.get(); // the single blank after the header
    // A missing file or a broken header also ends here, since magic then stays empty or maximum 0.
    if (!ok || magic != "P6" || maximum != 255 || raster.width <= 0 || raster.height <= 0) {
        ADD_FAILURE() << "no readable image of " << path;
        return PageRaster{};
    }
    // The cast makes the product a size_t from the start; 850 by 1100 pixels take 2805000 bytes.
    raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
    image.read(reinterpret_cast<char*>(raster.rgb.data()),
               static_cast<std::streamsize>(raster.rgb.size()));
    std::filesystem::remove(prefix + ".ppm");
    return raster;
}

std::string WithoutWhitespace(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        // These are all ASCII, and no byte of a longer UTF-8 character equals one of them, so such
        // characters stay whole. The form feed is what pdftotext puts at the end of a page.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') {
            kept += c;
        }
    }
    return kept;
}

void RunningReportService::SetUp() {
    GRSetPrintFolder(folder.path().c_str());
    GRInit();
}

void RunningReportService::TearDown() {
    GRTerminate();
    GRSetPrintFolder(nullptr);
}
