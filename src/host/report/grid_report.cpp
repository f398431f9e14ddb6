// SPDX-License-Identifier: MIT
// The grid report service's state and its printing road: the title, the print folder,
// saving the PDF, and telling the user where it went or what went wrong.
#include "host/report/grid_report.h"
#include "host/report/grid_report_test_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

#include "host/report/pdf_output_file.h"
#include "host/report/pdf_writer.h"
#include <tolvex/platform/framework/window_system.h>

namespace {

// What the service holds while it runs; nothing of it outlives GRTerminate.
struct RunningService {
    std::string title;
    bool repeatTitle = true;
    std::string objectName;
    std::string objectScope;
    std::vector<std::string> footerParts;
    // Set by GRPrintPrintout only after a save has succeeded, so a failed print leaves the path of
    // the one before it.
    std::string lastPrintoutPath;
};

// Holds a value from GRInit to GRTerminate; the functions below test it before they read or change
// what it keeps.
std::optional<RunningService> service;
// Kept outside RunningService, so that the reset in GRTerminate does not clear it.
std::string printFolderSetting;
// Both counters count calls, including a GRInit while the service runs and a GRTerminate while it
// is stopped.
int initCount = 0;
int terminateCount = 0;

constexpr const char* FolderSettingHint = "(--print-dir or TOLVEX_PRINT_DIR)";

// Falls back to ".", which still names the current folder, when getcwd fails, for instance because
// the path and its terminator need more than 4096 bytes.
std::string CurrentFolder() {
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        return ".";
    }
    // Cuts the buffer at the terminator getcwd wrote: for "/tmp" the size goes from 4096 to 4.
    // Otherwise the null padding would stay inside the folder's name.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// Turns a failed save into one message with the cause and the remedy. The folder is quoted in the
// cases where it matters, and `saved.reason` is added where the kind of failure alone does not
// explain it.
std::string FailureMessage(const SavedPrintout& saved, const std::string& folder) {
    const std::string quoted = "\"" + folder + "\"";
    const std::string start = "The printout was not made: ";
    switch (saved.failure) {
    case PrintoutFailure::FolderMissing:
        return start + "the print folder " + quoted +
               " does not exist. Create the folder or choose another print folder " +
               FolderSettingHint + ", then print again.";
    case PrintoutFailure::NotAFolder:
        return start + "the print folder " + quoted +
               " is not a folder. Choose a folder as the print folder " + FolderSettingHint +
               ", then print again.";
    case PrintoutFailure::FolderNotWritable:
        return start + "the print folder " + quoted + " cannot be written to (" + saved.reason +
               "). Make it writable or choose another print folder " + FolderSettingHint +
               ", then print again.";
    case PrintoutFailure::WriterMissing:
        return start + saved.reason + ". Reinstall the application, then print again.";
    case PrintoutFailure::WriteFailed:
    // None is no failure and is listed only to complete the switch; GRPrintPrintout calls this
    // only when the save is not ok.
    case PrintoutFailure::None:
        break;
    }
    return start + "writing the PDF file in " + quoted + " failed (" + saved.reason +
           "). Check that the disk has room, then print again.";
}

void SayServiceStopped() {
    AfxMessageBox("The printout was not made: the grid report service is not running. "
                  "Restart the application, then print again.");
}

void TellWherePrintoutWent(const std::string& path) {
    const std::string notice = "print: " + path;
    if (CWindowSystem* system = AfxGetWindowSystem()) {
        system->ShowNotice(notice.c_str());
        return;
    }
    std::fprintf(stderr, "%s\n", notice.c_str());
}

} // namespace

int GRInit() {
    ++initCount;
    if (!service) {
        service.emplace();
    }
    return 1;
}

int GRTerminate() {
    ++terminateCount;
    if (!service) {
        return 0;
    }
    // Destroys the title, object, footer parts and last path together, so the next GRInit starts
    // from the defaults.
    service.reset();
    return 1;
}

int SetGridHeader(CGXGridCore* /*grid*/, const char* text, int repeatOnEachPage) {
    if (!service) {
        return 0;
    }
    // A null pointer must be replaced before the assignment, because std::string cannot be
    // assigned from one.
    service->title = text ? text : "";
    service->repeatTitle = repeatOnEachPage != 0;
    return 1;
}

int SetGridObject(CGXGridCore* /*grid*/, const char* objectName, const char* objectScope) {
    if (!service) {
        return 0;
    }
    service->objectName = objectName ? objectName : "";
    service->objectScope = objectScope ? objectScope : "";
    return 1;
}

int SetGridFooterParts(CGXGridCore* /*grid*/, std::vector<std::string> parts) {
    if (!service) {
        return 0;
    }
    service->footerParts = std::move(parts);
    return 1;
}

int GRPrintPrintout(const Printout& printout) {
    if (!service) {
        SayServiceStopped();
        return 0;
    }
    // Resolved once, so that a failure message names the very folder the save was given, even if
    // the setting or the environment changes later.
    const std::string folder = GRPrintFolder();
    // Without the module the footer cannot be made; the writer's load then says why.
    std::string problem;
    // Stays without a value when the footer function cannot be loaded. The save is attempted all
    // the same, and `problem` is not reported from here.
    std::optional<PdfFooter> footer;
    if (const MakePrintFooter makeFooter = LoadPrintFooter(problem)) {
        // emplace puts an empty footer in the optional and hands it over to be filled. The
        // object's text and then the further parts go behind what is there: an object "A" with
        // parts "B" and "C" ends the items as A, B, C.
        makeFooter(footer.emplace());
        if (std::string object = PrintoutObjectText(printout); !object.empty()) {
            footer->items.push_back(std::move(object));
        }
        footer->items.insert(footer->items.end(), printout.footerParts.begin(),
                             printout.footerParts.end());
    }
    const SavedPrintout saved = SavePrintoutPdf(printout, folder, footer);
    if (!saved.ok()) {
        AfxMessageBox(FailureMessage(saved, folder).c_str());
        return 0;
    }
    service->lastPrintoutPath = saved.path;
    TellWherePrintoutWent(saved.path);
    return 1;
}

int PrintGrid(CGXGridCore* grid, int /*flags*/) {
    if (!service) {
        SayServiceStopped();
        return 0;
    }
    if (grid == nullptr) {
        return 0; // no grid, nothing to print
    }
    // The printout gets copies of what the service keeps, which stays set: a second PrintGrid
    // without new setter calls prints the same title, object and footer parts.
    Printout printout = GRPrintoutOfGrid(*grid, service->title, service->repeatTitle);
    printout.objectName = service->objectName;
    printout.objectScope = service->objectScope;
    printout.footerParts = service->footerParts;
    return GRPrintPrintout(printout);
}

void GRSetPrintFolder(const char* dir) {
    printFolderSetting = dir ? dir : "";
}

// Looked up anew at each call, so a changed setting or environment variable counts from the next
// printout on.
std::string GRPrintFolder() {
    if (!printFolderSetting.empty()) {
        return printFolderSetting;
    }
    const char* environment = std::getenv("TOLVEX_PRINT_DIR");
    if (environment != nullptr && *environment != '\0') {
        return environment;
    }
    return CurrentFolder();
}

int GRInitCount() {
    return initCount;
}
int GRTerminateCount() {
    return terminateCount;
}
bool GRIsRunning() {
    return service.has_value();
}
std::string GRCurrentTitle() {
    return service ? service->title : std::string();
}
std::string GRLastPrintoutPath() {
    return service ? service->lastPrintoutPath : std::string();
}
