// SPDX-License-Identifier: MIT
// The command line of `tolvex-host open` and its forms, and the global --library option
// and --version flag.
#include <CLI/CLI.hpp>

#include <array>
#include <limits>
#include <memory>

#include "commands.h"
#include "host_options.h"
#include "lazy_command.h"
#include "open_command.h"
#include "version.h"

namespace {

// One form of `open`: its word, what it opens, and the options it takes.
struct FormWords {
    OpenForm form;
    const char* word;
    const char* help;
    bool takesObject; // --object NAME, required
    bool takesScope;  // --scope S
    bool needsUser;   // --user N is required (else optional, 1)
    bool takesUnits;  // --units english|metric|CODE
};

// One row per form; the four flags follow the field order: object, scope, user required, units.
// For "pressure-old" they read false, false, true, true: no --object, no --scope, --user required,
// --units offered. The array size must grow with a new row, and CallOf needs a matching case.
constexpr std::array<FormWords, 6> Forms{{
    {OpenForm::Pressure, "pressure",
     "The design pressure dialog of an object (design_crit_pres_gui_open); the scopes "
     "Global and Common offer no Reset",
     true, true, false, true},
    {OpenForm::Temperature, "temperature",
     "The design temperature dialog of an object (design_crit_temp_gui_open); the scopes "
     "Global and Common offer no Reset",
     true, true, false, true},
    {OpenForm::PressureOld, "pressure-old",
     "The design pressure dialog of the object \"Design Criteria\" of a user instance, "
     "through a report core of that user (design_crit_pres_gui_open_old)",
     false, false, true, true},
    {OpenForm::Legacy, "legacy",
     "The design pressure dialog of an object of the scope \"Design Criteria\" "
     "(design_crit_gui_open_old)",
     true, false, false, true},
    {OpenForm::Test, "test",
     "The test dialog, whose OK opens the design pressure dialog of \"Design Criteria\" in "
     "metric units through a report core of the user (design_crit_test)",
     false, false, false, false},
    {OpenForm::TestDelete, "test-delete",
     "The Delete Range dialog with two ranges (design_crit_pres_gui_test); needs no store", false,
     false, false, false},
}};

constexpr const char* ScriptHelp =
    "Run the dialogs with a scripted user: the actions of FILE ('-': standard input); "
    "the transcript goes to standard output. Without it the dialogs open on the desktop "
    "or the terminal (--screen)";

constexpr const char* ScreenHelp =
    "Where the dialogs open: auto (--script given: the scripted user; else the desktop "
    "where there is a display, WAYLAND_DISPLAY or DISPLAY; else the terminal, which "
    "standard input and output must then be), desktop, terminal, or script";

// The largest user instance the current exports carry: they take a 32-bit int.
constexpr unsigned long LargestCurrentUser = std::numeric_limits<std::int32_t>::max();

// NAME, --scope and --user with the store commands' checks, the name given as --object.
void AddFormObjectOptions(CLI::App& command, const FormWords& words, ObjectArgs& object) {
    // Reuses the shared declarations, then takes away what this form lacks. The lookups below go
    // by the exact option names, and CLI11 throws when a name is not found, so a rename in
    // AddObjectArgs must be repeated here.
    AddObjectArgs(command, object);
    command.remove_option(command.get_option("NAME"));
    // With the option gone, the scope in the request stays at its default, DefaultObjectScope.
    if (!words.takesScope) {
        command.remove_option(command.get_option("--scope"));
    }
    // Makes the user explicit on the command line; the default of 1 then no longer stands in for a
    // missing option.
    if (words.needsUser) {
        command.get_option("--user")->required();
    }
    // Writes to the same field as the removed positional. A form without an object has neither, so
    // its name stays empty.
    if (words.takesObject) {
        command.add_option("--object", object.name, "The object's name")
            ->type_name("NAME")
            ->required();
    }
}

// What one form's options write into. The units stay as text until CheckForm turns them into the
// code in the request.
struct FormArgs {
    OpenRequest request;
    std::string units = "english";
};

// Checks that depend on the form or convert a value, made after parsing. A throw here reaches the
// parser as a usage error before the callback has set the work to run.
void CheckForm(const FormWords& words, FormArgs& args) {
    OpenRequest& request = args.request;
    // A form without --units still passes here with the initial "english", which gives code 0.
    const std::optional<std::int32_t> units = UnitsSystemOf(args.units);
    if (!units) {
        throw CLI::ValidationError("--units", "\"" + args.units +
                                                  "\" is not a units system; give english, "
                                                  "metric or the host's code, a whole number");
    }
    request.unitsSystem = *units;
    // Only these two forms narrow the user to 32 bits in CriteriaCall. With a 64-bit unsigned
    // long, 2147483648 is refused for "pressure" but passes here for "legacy".
    const bool current = words.form == OpenForm::Pressure || words.form == OpenForm::Temperature;
    if (current && request.object.user > LargestCurrentUser) {
        throw CLI::ValidationError("--user", std::to_string(request.object.user) +
                                                 " is too large for this dialog, at most " +
                                                 std::to_string(LargestCurrentUser));
    }
}

// Adds one form as a subcommand. The options and the run are captured by reference, so the caller
// must keep both alive through parsing, and the options until the run has finished as well.
void AddForm(CLI::App& open, const FormWords& words, const HostOptions& options,
             const std::shared_ptr<std::string>& library, CommandRun& run) {
    CLI::App* command = open.add_subcommand(words.word, words.help);
    FillWhenReached(*command, [&options, &run, words, library](CLI::App& reached) {
        // Shared ownership, because CLI11 writes into these fields during parsing and the run
        // reads them later, both after this lambda has returned.
        auto args = std::make_shared<FormArgs>();
        args->request.form = words.form;
        AddFormObjectOptions(reached, words, args->request.object);
        if (words.takesUnits) {
            reached
                .add_option("--units", args->units,
                            "The units system: english, metric, or the host's code (0 English, "
                            "any other metric)")
                ->type_name("SYSTEM")
                ->capture_default_str();
        }
        reached.add_option("--script", args->request.script, ScriptHelp)->type_name("FILE");
        reached.add_option("--screen", args->request.screen, ScreenHelp)
            ->type_name("S")
            ->check(CLI::IsMember({"auto", "desktop", "terminal", "script"}))
            ->capture_default_str();
        // Order matters: the check comes first, then the library path is copied, and only then is
        // the work stored.
        reached.callback([&options, &run, words, args, library] {
            CheckForm(words, *args);
            // Read here and not when the form is declared, since --library or TOLVEX_LIBRARY fills
            // the string only during parsing.
            args->request.library = *library;
            // Nothing is opened yet; this only stores the work, which the owner of the run calls
            // later.
            run = [&options, args] { return RunOpen(options, args->request); };
        });
    });
}

} // namespace

void AddOpenCommands(CLI::App& app, const HostOptions& options, CommandRun& run) {
    // Shared by the global option, the version flag and every form. The captured copies keep the
    // string alive after this function returns, while CLI11 still holds a reference to it.
    auto library = std::make_shared<std::string>();
    app.add_option(
           "--library", *library,
           "The design criteria library (default: libtolvex.so.1 beside tolvex-host, else in "
           "the library folder of its installed tree)")
        ->envname("TOLVEX_LIBRARY")
        ->type_name("FILE");
    // Runs before any command is checked: it chooses its work and stops the parse.
    app.add_flag_callback(
        "--version",
        [library, &run] {
            // Must be set before the throw, which leaves the lambda at once. The library path is
            // read when the run is called, not here.
            run = [library] { return RunVersion(*library); };
            throw CLI::CallForVersion();
        },
        "Show the versions of tolvex-host and of the design criteria library");

    CLI::App* open = app.add_subcommand(
        "open", "Load the design criteria library and open one of its dialogs. Exit codes: 0 "
                "the dialog ran (however it ended), 1 the store, the library or the screen "
                "cannot be used, 2 bad usage or a bad script");
    // Exactly one form must be given; "open" alone is a usage error.
    open->require_subcommand(1);
    // Filling is nested: this step declares the forms from the table, and each form declares its
    // own options in a fill step of its own.
    FillWhenReached(*open, [&options, &run, library](CLI::App& reached) {
        for (const FormWords& words : Forms) {
            AddForm(reached, words, options, library, run);
        }
    });
}
