// SPDX-License-Identifier: MIT
// "criteria revert": stores the table of an object as it stood after an earlier change,
// through the criteria library's own validation and save (the lost-update rule of the
// dialog included), recorded as a revert, so that a revert can itself be reverted.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "commands.h"
#include "criteria_json.h"
#include "history_table_at.h"
#include "host/store/kv_change_context.h"
#include "host_options.h"
#include "object_args.h"
#include "open_command.h"

namespace {

struct RevertArgs {
    ObjectArgs object;
    std::string kind;
    long long to = 0;
};

int RunRevert(const HostOptions& options, const RevertArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    const tolvex::ObjectId id{args.object.name, args.object.scope, args.object.user};
    const tolvex::Kind kind =
        args.kind == "temperature" ? tolvex::Kind::Temperature : tolvex::Kind::Pressure;
    std::string error;
    // The table is read in the units it was stored in then, so that it is stored again as
    // it was, not converted.
    tolvex::Criteria criteria;
    if (!ReadCriteriaAt(id, kind, std::nullopt, args.to, &criteria, &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    const KvChangeContext change("revert", KindWord(kind));
    tolvex::Findings findings;
    const tolvex::StoreResult result = tolvex::StoreCriteria(id, criteria, &findings, &error);
    for (const std::string& warning : findings.warnings) {
        std::printf("%s\n", warning.c_str());
    }
    std::fflush(stdout);
    const std::string label = ObjectLabel(args.object);
    switch (result) {
    case tolvex::StoreResult::Refused:
        return Fail("the table of revision " + std::to_string(args.to) +
                    " does not pass the dialog's checks now: " + *findings.error +
                    " Nothing was stored.");
    case tolvex::StoreResult::Failed:
        return Fail(error + " in " + ShownStore(options));
    case tolvex::StoreResult::Unchanged:
        std::printf("%s: the %s criteria are as after revision %lld; nothing to store\n",
                    label.c_str(), KindWord(kind), args.to);
        break;
    case tolvex::StoreResult::Stored:
        std::printf("%s: %s criteria reverted to revision %lld\n", label.c_str(), KindWord(kind),
                    args.to);
        break;
    }
    return ExitDone;
}

} // namespace

void AddCriteriaRevert(CLI::App& criteria, const HostOptions& options, CommandRun& run) {
    CLI::App* revert = criteria.add_subcommand(
        "revert", "Store the table as it stood after an earlier change (see 'history'), "
                  "with the dialog's checks; recorded as a revert");
    auto args = std::make_shared<RevertArgs>();
    AddObjectArgs(*revert, args->object);
    revert->add_option("--kind", args->kind, "pressure or temperature")
        ->required()
        ->type_name("KIND")
        ->check(CLI::IsMember({"pressure", "temperature"}));
    revert->add_option("--to", args->to, "The revision whose table to store again")
        ->required()
        ->type_name("N");
    revert->callback(
        [&options, &run, args] { run = [&options, args] { return RunRevert(options, *args); }; });
}
