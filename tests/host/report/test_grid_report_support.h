// SPDX-License-Identifier: MIT
// Helpers of the report service tests: a scratch folder, the files in it, the text of a
// PDF as pdftotext reads it, and a window system that records what it was told.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/afx_types.h"
#include <tolvex/platform/framework/window_system.h>

// A new empty folder under the system's temporary folder, removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    // The names of the entries of the folder, hidden ones included, sorted.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// The text of a PDF file as `pdftotext -enc UTF-8 FILE -` writes it; empty with a test
// failure when pdftotext fails. Run as a child process with an argument vector.
std::string PdfText(const std::string& path);

// The number of pages `pdfinfo` reports, or -1.
int PdfPageCount(const std::string& path);

// The first page of a PDF as pixels, as `pdftoppm` renders it; empty with a test failure
// when it cannot.
struct PageRaster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // three bytes a pixel, row by row
    // Pixels whose colour lies within `tolerance` of (r, g, b) in every channel.
    int CountNear(int r, int g, int b, int tolerance = 0) const;
};
PageRaster RenderFirstPage(const std::string& path, const std::string& scratchFolder);

// The text with every blank, tab and line break taken out.
std::string WithoutWhitespace(const std::string& text);

// Records message boxes and notices in the order they come.
class RecordingReportWindowSystem : public CWindowSystem {
public:
    void RunModalLoop(CDialog& /*dialog*/) override {}
    int ShowMessageBox(const char* text, UINT /*type*/) override {
        messages.emplace_back(text);
        return IDOK;
    }
    void ShowGridWarning(const char* text) override { warnings.emplace_back(text); }
    void ShowNotice(const char* text) override { notices.emplace_back(text); }

    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    std::vector<std::string> notices;
};

// Sets a window system as the process's for the life of the object, then none again.
class WindowSystemInUse {
public:
    explicit WindowSystemInUse(CWindowSystem& system) { AfxSetWindowSystem(&system); }
    ~WindowSystemInUse() { AfxSetWindowSystem(nullptr); }
    WindowSystemInUse(const WindowSystemInUse&) = delete;
    WindowSystemInUse& operator=(const WindowSystemInUse&) = delete;
};

// The report service running for a test, printing into a scratch folder; stopped again,
// and the print folder setting cleared, after it.
class RunningReportService : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchFolder folder;
    RecordingReportWindowSystem screen;
};
