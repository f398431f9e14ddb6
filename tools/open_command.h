// SPDX-License-Identifier: MIT
// `tolvex-host open ...`: loads the design criteria library and opens one of its dialogs
// through its exports, on the screen that open_screen.h chooses. Its command line is in
// open_command_line.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "object_args.h"

struct HostOptions;

// The ways `open` calls into the library, one per export.
enum class OpenForm {
    Pressure,    // design_crit_pres_gui_open
    Temperature, // design_crit_temp_gui_open
    PressureOld, // design_crit_pres_gui_open_old, through a report core of the user
    Legacy,      // design_crit_gui_open_old
    Test,        // design_crit_test, through a report core of the user
    TestDelete,  // design_crit_pres_gui_test
};

// What one `open` run does, as the command line gave it.
struct OpenRequest {
    OpenForm form = OpenForm::Pressure;
    ObjectArgs object;            // the name and scope only where the form takes them
    std::int32_t unitsSystem = 0; // 0 English, any other code metric
    std::string script;           // --script FILE ("-": standard input); empty: none
    std::string screen = "auto";  // --screen auto|desktop|terminal|script
    std::string library;          // --library FILE, else TOLVEX_LIBRARY; empty: beside us
};

// The units system of a --units text: "english" 0, "metric" 1 (in any case), or a whole
// number, the host's own code. Nothing when it is none of these.
std::optional<std::int32_t> UnitsSystemOf(const std::string& text);

// Whether the form reads and writes criteria, and so needs a store.
bool FormNeedsStore(OpenForm form);

// Runs the dialog of the request. In this order, so that nothing is touched before the
// run is known to be possible: the screen (the script read and checked), the store, the
// library and its export; then the dialog runs, and the library is unloaded. ExitDone
// when the dialog ran, however it ended; ExitUsage for a bad or missing script;
// ExitFailure when the store, the library or the screen cannot be used. Every failure
// is one line on standard error.
int RunOpen(const HostOptions& options, const OpenRequest& request);
