// SPDX-License-Identifier: MIT
// The store commands of tolvex-host that make and change a store: init, demo, add, set,
// unset and project ("show" is in store_show.cpp).
#include <CLI/CLI.hpp>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "commands.h"
#include "demo_project.h"
#include "host/store/kv_store_text.h"
#include "host_options.h"
#include "lazy_command.h"
#include "object_args.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

// Declares the `store` subcommands and carries out those that create or change a store. Parsing
// and work are kept apart: an Add function binds its options and sets a callback, and that
// callback only puts a closure into `run`, which does the work when it is called. The closure
// leads to a Run function, which opens or creates the store, makes its change and turns the
// outcome into an exit code. The KvStore calls take no handle, so they act on the store opened
// before them.
int RunInit(const HostOptions& options) {
    if (!RequireStorePath(options)) {
        return ExitFailure;
    }
    std::string error;
    if (!KvStore_Create(options.store.c_str(), &error)) {
        // The advice depends on where the store lives: a server location needs another database, a
        // path another file name.
        return Fail(error + (KvStore_IsServerLocation(options.store)
                                 ? "; choose a database that holds no store"
                                 : "; choose a new file name"));
    }
    KvStore_Close();
    return ExitDone;
}

// Fills a store that holds no object yet, making it first when needed. `created` remembers which
// case it was, because on failure only a store made by this run is removed; one that was there
// before is kept, though it was empty.
int RunDemo(const HostOptions& options) {
    bool created = false;
    if (!OpenEmptyStoreOrFail(options, "store demo", &created)) {
        return ExitFailure;
    }
    std::string error;
    if (!FillDemoProject(&error)) {
        if (created) {
            RemoveMadeStore(options);
        }
        // A refused commit has been reported by the store already, in one line.
        return error.empty() ? ExitFailure : Fail(error);
    }
    KvStore_Close();
    return ExitDone;
}

struct AddArgs {
    ObjectArgs object;
    std::string parent;
    std::string parentScope = DefaultObjectScope;
};

// `withParent` says whether --parent was on the command line, not whether its text is empty:
// without the option the store gets a null parent, while an empty --parent passes an empty name.
// The parent's scope is passed in both cases.
int RunAdd(const HostOptions& options, const AddArgs& args, bool withParent) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    std::string error;
    if (!KvStore_AddObject(args.object.user, args.object.name.c_str(), args.object.scope.c_str(),
                           withParent ? args.parent.c_str() : nullptr, args.parentScope.c_str(),
                           &error)) {
        return Fail(error);
    }
    return ExitDone;
}

// The object the command names, or a report that it is not in the store.
std::unique_ptr<CkvGenericObject> OpenObjectOrFail(const HostOptions& options,
                                                   const ObjectArgs& args) {
    auto object = std::make_unique<CkvGenericObject>(args.user, args.name.c_str(),
                                                     args.scope.c_str(), 0, nullptr, 0);
    // An object that cannot be read is told apart from one that is missing, so this test comes
    // before Exists(), and only the second report suggests 'store add'. Either way the reason has
    // been reported when null is returned, and callers just give ExitFailure.
    if (!object->IsValid()) {
        Fail("cannot read " + ObjectLabel(args) + " from " + ShownStore(options));
        return nullptr;
    }
    if (!object->Exists()) {
        Fail("no object " + ObjectLabel(args) + " in " + ShownStore(options) +
             "; add it with 'store add'");
        return nullptr;
    }
    return object;
}

// `value` stays the text as typed; RunSet turns it into a number only when --units was given.
// `units` may be empty although the option is present, which means a number without units.
struct SetArgs {
    ObjectArgs object;
    std::string attribute;
    std::string value;
    std::string units;
};

// SetValue changes the object and Commit decides the exit code. `withUnits` picks the overload:
// VALUE 15 with --units PSIA goes in as the number 15.0 with its units, while the same VALUE
// without --units goes in as the text "15".
int RunSet(const HostOptions& options, const SetArgs& args, bool withUnits) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    const std::unique_ptr<CkvGenericObject> object = OpenObjectOrFail(options, args.object);
    if (!object) {
        return ExitFailure;
    }
    if (withUnits) {
        // The fallback 0.0 is not reached from the command line, since AddSet's callback refuses a
        // VALUE that is not a number before it sets `run`. A new caller must make the same check,
        // or bad text would be stored as 0.
        const double number = KvStore_ReadNumberText(args.value).value_or(0.0);
        object->SetValue(args.attribute.c_str(), number, args.units.c_str(), 0);
    } else {
        object->SetValue(args.attribute.c_str(), args.value.c_str(), 0);
    }
    // A refused commit has been reported by the store, in one line.
    return object->Commit() ? ExitDone : ExitFailure;
}

struct UnsetArgs {
    ObjectArgs object;
    std::string attribute;
};

int RunUnset(const HostOptions& options, const UnsetArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    const std::unique_ptr<CkvGenericObject> object = OpenObjectOrFail(options, args.object);
    if (!object) {
        return ExitFailure;
    }
    // The exit code follows the commit alone; whether the attribute was there to delete is not
    // asked.
    object->DeleteAttribute(args.attribute.c_str());
    return object->Commit() ? ExitDone : ExitFailure;
}

struct ProjectArgs {
    std::string project;
    std::string scenario;
};

int RunProject(const HostOptions& options, const ProjectArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    std::string error;
    if (!KvStore_SetCurrentProjectScenario(args.project.c_str(), args.scenario.c_str(), &error)) {
        return Fail(error);
    }
    return ExitDone;
}

void AddInit(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* init =
        store.add_subcommand("init", "Create a new, empty store file; fails when the file exists");
    // `options` is captured by reference and read only when `run` is called, so it must still
    // exist then, and `run` must outlive the parse.
    init->callback([&options, &run] { run = [&options] { return RunInit(options); }; });
}

void AddDemo(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* demo = store.add_subcommand(
        "demo", "Put the demo project into a store: creates the file when it is missing, "
                "or fills an existing empty store (one that holds no object); fails on a "
                "store that holds objects. "
                "The demo: project \"Demo\", scenario \"Base\"; Plant (scope Global) with "
                "pressure and temperature criteria; Area 100 inheriting from Plant; vessels "
                "V-101 (own pressure ranges 1 and 2) and V-102 inheriting from the area; "
                "Design Criteria inheriting from Plant; P-201 with no criteria, only "
                "\"Design Pressure - Multiplier\" and \"Minimum Design Pressure\"");
    demo->callback([&options, &run] { run = [&options] { return RunDemo(options); }; });
}

void AddAdd(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* add = store.add_subcommand(
        "add", "Add an object, optionally with a parent it inherits from (the parent is "
               "looked up with the same user instance)");
    // Shared, because the parser writes into the struct after this function has returned. The
    // callback and the closure in `run` each hold a copy of the pointer, which keeps the struct
    // alive through parsing and the later work.
    auto args = std::make_shared<AddArgs>();
    AddObjectArgs(*add, args->object);
    CLI::Option* parent =
        add->add_option("--parent", args->parent, "The parent's name")->type_name("NAME");
    // needs(parent) makes --parent-scope without --parent a parse error.
    add->add_option("--parent-scope", args->parentScope, "The parent's scope")
        ->type_name("S")
        ->capture_default_str()
        ->needs(parent);
    add->callback([&options, &run, args, parent] {
        // Counted inside the callback, when the options have been parsed; at declaration the count
        // would still be 0.
        const bool withParent = parent->count() > 0;
        run = [&options, args, withParent] { return RunAdd(options, *args, withParent); };
    });
}

void AddSet(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* set = store.add_subcommand(
        "set", "Store an attribute of an object: with --units a number with units (VALUE "
               "must be a number, \"\" for no units), without --units VALUE as text, as the "
               "criteria dialogs save");
    auto args = std::make_shared<SetArgs>();
    AddObjectArgs(*set, args->object);
    // CLI11 fills positionals in the order of their declaration, so ATTRIBUTE has to come before
    // VALUE.
    set->add_option("ATTRIBUTE", args->attribute, "The attribute's name")->required();
    set->add_option("VALUE", args->value, "The value")->required();
    CLI::Option* units =
        set->add_option("--units", args->units, "Store VALUE as a number with these units")
            ->type_name("U");
    set->callback([&options, &run, args, units] {
        const bool withUnits = units->count() > 0;
        // The check stands here and not on VALUE itself because it depends on a second option:
        // "abc" is accepted as text but refused with --units. The throw happens during parsing, so
        // `run` is not set and no store is opened.
        if (withUnits && !KvStore_ReadNumberText(args->value)) {
            throw CLI::ValidationError("VALUE", "\"" + args->value +
                                                    "\" is not a number; --units needs a "
                                                    "number such as 15 or -2.5");
        }
        run = [&options, args, withUnits] { return RunSet(options, *args, withUnits); };
    });
}

void AddUnset(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* unset = store.add_subcommand(
        "unset", "Remove an attribute of the object itself, so that an inherited value "
                 "(or none) shows again; nothing when the object holds none");
    auto args = std::make_shared<UnsetArgs>();
    AddObjectArgs(*unset, args->object);
    unset->add_option("ATTRIBUTE", args->attribute, "The attribute's name")->required();
    unset->callback(
        [&options, &run, args] { run = [&options, args] { return RunUnset(options, *args); }; });
}

void AddProject(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* project = store.add_subcommand(
        "project", "Set the current project and scenario (printouts carry them in their "
                   "title); an empty PROJECT clears them");
    auto args = std::make_shared<ProjectArgs>();
    // Required means present, not filled: an empty PROJECT is accepted, and SCENARIO must still be
    // given beside it.
    project->add_option("PROJECT", args->project, "The project's name")->required();
    project->add_option("SCENARIO", args->scenario, "The scenario's name")->required();
    project->callback(
        [&options, &run, args] { run = [&options, args] { return RunProject(options, *args); }; });
}

} // namespace

void AddStoreCommands(CLI::App& app, const HostOptions& options, CommandRun& run) {
    CLI::App* store = app.add_subcommand("store", "Make, change and look into a store file");
    // Exactly one subcommand must follow; `store` on its own is a parse error.
    store->require_subcommand(1);
    FillWhenReached(*store, [&options, &run](CLI::App& reached) {
        AddInit(reached, options, run);
        AddDemo(reached, options, run);
        AddAdd(reached, options, run);
        AddSet(reached, options, run);
        AddUnset(reached, options, run);
        AddStoreShowCommand(reached, options, run);
        AddProject(reached, options, run);
        AddStoreGenerateCommand(reached, options, run);
        AddStoreCheckCommand(reached, options, run);
        AddStoreNamesCommand(reached, options, run);
    });
}
