// SPDX-License-Identifier: MIT
// The desktop tests' store and resources.
#include "platform/desktop/test_desktop_fixture.h"

#include "dialogs/library_resources.h"
#include "host/report/grid_report.h"
#include "host/text/kv_inter_util.h"
#include "platform/desktop/support/desktop_run.h"
#include "support/run_program.h"
#include "support/stored_ranges.h"

// Prepares a temporary store, the library's resources and the report module for each test, and
// takes the report module down again afterwards. The store and module members exist before the
// constructor body uses them and outlive the destructor body, so the print folder is reset while
// the store is still there.
DesktopLibraryTest::DesktopLibraryTest() {
    AddTolvexResources(module.GetResources());
    KvInterUtil_SetLocale("en_US", nullptr);
    GRInit();
    GRSetPrintFolder(store.dir().c_str());
    store.AddObject("Plant");
    // No ranges are stored for this object itself, so what a dialog shows for it comes from its
    // parent "Plant".
    store.AddObject("V-1", DefaultScope, "Plant");
    store.AddObject("V-1", "Global");
    for (const CriteriaKind kind : {CriteriaKind::Pressure, CriteriaKind::Temperature}) {
        StoreRanges("Plant", DefaultScope, kind);
        StoreRanges("V-1", "Global", kind);
    }
}

DesktopLibraryTest::~DesktopLibraryTest() {
    GRTerminate();
    GRSetPrintFolder(nullptr);
}

void DesktopLibraryTest::StoreRanges(const std::string& object, const std::string& scope,
                                     CriteriaKind kind) {
    StoreFiveRanges(store, object, scope, kind);
}

std::optional<std::string> DesktopLibraryTest::ShownValue(const std::string& name,
                                                          const std::string& attribute,
                                                          const std::string& scope) const {
    // A separate process reads the store, so the result is what was really written.
    const ProgramResult shown =
        RunProgram(TOLVEX_HOST_PROGRAM, {"--store", store.path(), "store", "show", name, "--scope",
                                         scope, "--format", "tsv"});
    for (const std::string& line : Lines(shown.out)) {
        // The tab keeps an attribute from matching a longer name that begins with it.
        if (line.rfind(attribute + '\t', 0) == 0) {
            const std::string rest = line.substr(attribute.size() + 1);
            // Without a second tab, find gives npos and the whole rest is the value.
            return rest.substr(0, rest.find('\t'));
        }
    }
    return std::nullopt;
}
