// SPDX-License-Identifier: MIT
// "history": the changes of an object's criteria, newest first, as a table, TSV or JSON;
// the table as it stood after one of them; the head of the object's chain of records.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>

#include "commands.h"
#include "criteria_json.h"
#include "history_table_at.h"
#include "host/store/kv_history.h"
#include "host_options.h"
#include "lazy_command.h"
#include "object_args.h"
#include "open_command.h"
#include "visible_text.h"

namespace {

using json = nlohmann::ordered_json;

// The version of the history document this program writes (schema/history.schema.json).
constexpr int HistorySchemaVersion = 1;

// The values of one command line. An empty kind or since and a limit of 0 mean no restriction. The
// revision is optional rather than a number with a default, so that any number given can be told
// from none.
struct HistoryArgs {
    ObjectArgs object;
    std::string kind;
    std::string since;
    std::size_t limit = 0;
    std::string format = "table";
    std::optional<long long> revision;
    std::string units;
    bool head = false;
};

// A time as the history shows it: UTC, ISO 8601, to the millisecond.
std::string TimeText(long long milliseconds) {
    // Whole seconds go through the calendar and the remainder is printed after them: 1500 gives
    // 1970-01-01T00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  milliseconds % 1000);
    return text;
}

// --since: a UTC date or time, YYYY-MM-DD[THH:MM[:SS[.mmm]]][Z]; milliseconds since 1970.
std::optional<long long> SinceOf(const std::string& text) {
    std::tm utc{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    int used = 0;
    // The %n count makes the date fill exactly 10 characters, so "2024-1-5", which also yields
    // three numbers, is refused. The count stays 0 when the scan stops early.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) {
        return std::nullopt;
    }
    std::string rest = text.substr(10);
    if (!rest.empty() && rest.back() == 'Z') {
        rest.pop_back();
    }
    if (!rest.empty()) {
        int timeUsed = 0;
        // Parsed in steps, each taking its part off the front: 6 characters for "T12:30", then 3
        // for ":15". Seconds can follow only minutes, and a fraction only seconds.
        const int fields = std::sscanf(rest.c_str(), "T%2d:%2d%n", &hour, &minute, &timeUsed);
        if (fields != 2 || timeUsed != 6) {
            return std::nullopt;
        }
        rest = rest.substr(6);
        if (!rest.empty()) {
            int secondsUsed = 0;
            if (std::sscanf(rest.c_str(), ":%2d%n", &second, &secondsUsed) != 1 ||
                secondsUsed != 3) {
                return std::nullopt;
            }
            rest = rest.substr(3);
            // The fraction must use up what is left, so text after it is refused.
            if (!rest.empty() && (std::sscanf(rest.c_str(), ".%3d%n", &millisecond, &used) != 1 ||
                                  used != static_cast<int>(rest.size()))) {
                return std::nullopt;
            }
        }
    }
    // A second of 60 is let through, as a leap second is written; timegm carries it into the next
    // minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC whatever the local time zone. "1970-01-02T00:00:01.250Z"
    // gives 86401 seconds, so 86401250.
    return static_cast<long long>(timegm(&utc)) * 1000 + millisecond;
}

// Checks --since while the command line is parsed, with the same function RunHistory converts it
// with, so a text that passes here also converts there. CLI11 takes an empty result as valid and
// any other as the error message.
CLI::Validator SinceText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return SinceOf(text) ? std::string()
                                 : "\"" + text +
                                       "\" is not a UTC time; give YYYY-MM-DD or "
                                       "YYYY-MM-DDTHH:MM[:SS[.mmm]]Z";
        },
        "");
}

tolvex::ObjectId IdOf(const ObjectArgs& object) {
    return tolvex::ObjectId{object.name, object.scope, object.user};
}

// Any word but "temperature" gives pressure, an empty one too. The check on --kind and the test in
// RunRevisionTable keep other words from getting here.
tolvex::Kind KindOf(const std::string& word) {
    return word == "temperature" ? tolvex::Kind::Temperature : tolvex::Kind::Pressure;
}

// A value before or after as the history shows it: its text, "(none)" for no value.
std::string ShownValue(const KvRecordedValue& value) {
    return value.present ? value.text : "(none)";
}

// What the criteria of a kind are stored as, for showing their units: the dialog stores
// its cells as texts, in the base units stored beside them ("%" for parameter A).
struct KindAttributes {
    const char* kind;
    const char* rangePrefix; // every per-range attribute's name starts with it
    const char* parameterA;  // the prefix of parameter A's
    const char* baseUnits;
};
constexpr KindAttributes KindsStored[] = {
    {"pressure", "DESIGN PRESSURE ", "DESIGN PRESSURE PARAMETER A ", "Design Pressure Base Units"},
    {"temperature", "DESIGN TEMPERATURE ", "DESIGN TEMPERATURE PARAMETER A ",
     "Design Temperature Base Units"},
};

// Null for a kind that has no criteria table here; UnitsOf then shows no units for its texts.
const KindAttributes* StoredAs(const std::string& kind) {
    for (const KindAttributes& stored : KindsStored) {
        if (kind == stored.kind) {
            return &stored;
        }
    }
    return nullptr;
}

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 tests the start alone, without looking through the rest
    // of the text.
    return text.rfind(prefix, 0) == 0;
}

// The units a changed value is in: its own, for a number stored with units; for a cell of
// a criteria table, the table's base units after the change (`baseUnits`), "%" for A.
std::string UnitsOf(const KvRecordedAttribute& attribute, const KvChangeEntry& change,
                    const std::string& baseUnits) {
    // A removed value has nothing after the change, so its units are taken from the value before.
    const KvRecordedValue& value = attribute.after.present ? attribute.after : attribute.before;
    if (value.isNumber) {
        return value.units;
    }
    const KindAttributes* stored = StoredAs(change.kind);
    // Only cells of the table's ranges get units. In a pressure change, "DESIGN PRESSURE LOWER
    // LIMIT RANGE 2" gets the base units and "DESIGN PRESSURE PARAMETER A RANGE 2" gets "%", while
    // "Design Pressure Base Units" matches no prefix, as case counts, and stays bare.
    if (stored == nullptr || !StartsWith(attribute.name, stored->rangePrefix) ||
        attribute.name.find(" RANGE ") == std::string::npos) {
        return std::string();
    }
    return StartsWith(attribute.name, stored->parameterA) ? "%" : baseUnits;
}

// "NAME: old → new units".
std::string ShownChange(const KvRecordedAttribute& attribute, const KvChangeEntry& change,
                        const std::string& baseUnits) {
    // With base units PSIA, a cell reads "DESIGN PRESSURE UPPER LIMIT RANGE 1: 50.000000 →
    // 75.000000 PSIA". Without units nothing follows the new value, not even a blank.
    const std::string units = UnitsOf(attribute, change, baseUnits);
    return attribute.name + ": " + ShownValue(attribute.before) + " \u2192 " +
           ShownValue(attribute.after) + (units.empty() ? "" : " " + units);
}

std::string ShownChanges(const KvChangeEntry& change, const std::string& baseUnits) {
    std::string shown;
    // Relies on the change holding its attributes in the order they are to be shown; they are
    // joined with semicolons as they come.
    for (const KvRecordedAttribute& attribute : change.attributes) {
        shown += (shown.empty() ? "" : "; ") + ShownChange(attribute, change, baseUnits);
    }
    return shown.empty() ? "(no value changed)" : shown;
}

// The base units of the object's table of `change`'s kind after each change (by index in
// `changes`, oldest first): the units seen now, walked back through the changes.
std::vector<std::string> BaseUnitsAfter(const ObjectArgs& object,
                                        const std::vector<KvChangeEntry>& changes) {
    std::vector<std::string> after(changes.size());
    std::vector<KvSeenAttribute> seen;
    std::string ignored;
    // The result is not tested: the units only complete the display, so the history is still shown
    // when they cannot be read.
    KvStore_ListSeenAttributes(object.user, object.name.c_str(), object.scope.c_str(), &seen,
                               &ignored);
    for (const KindAttributes& stored : KindsStored) {
        std::string units;
        for (const KvSeenAttribute& attribute : seen) {
            if (attribute.name == stored.baseUnits) {
                units = attribute.text;
            }
        }
        // Goes from the newest change to the oldest. The index is tested before it is lowered, so
        // an empty list is skipped and the unsigned count does not wrap within the loop.
        for (std::size_t index = changes.size(); index-- > 0;) {
            const KvChangeEntry& change = changes[index];
            if (change.kind == stored.kind) {
                // Stored before this change's own attributes are looked at, since it is the units
                // after the change that are wanted. If the units are PSIG now and change 5
                // replaced PSIA, change 5 gets PSIG and the older pressure changes get PSIA.
                after[index] = units;
            }
            // Looks at changes of either kind, as it is the attribute's name that decides whether
            // these base units changed.
            for (const KvRecordedAttribute& attribute : change.attributes) {
                if (attribute.name == stored.baseUnits && attribute.before.present) {
                    units = attribute.before.text;
                }
            }
        }
    }
    return after;
}

json ValueJson(const KvRecordedValue& value) {
    // No value becomes null, which keeps it apart from a stored empty text. Readers must expect
    // null on either side of a change.
    if (!value.present) {
        return nullptr;
    }
    json shown{{"text", value.text}};
    // Only a number stored as such has these two members; a cell of a criteria table is a text and
    // has "text" alone.
    if (value.isNumber) {
        shown["number"] = value.number;
        shown["units"] = value.units;
    }
    return shown;
}

// Gives the recorded values as they are. The base units worked out for table cells appear only in
// the table and TSV forms.
json ChangeJson(const KvChangeEntry& change) {
    json attributes = json::array();
    for (const KvRecordedAttribute& attribute : change.attributes) {
        attributes.push_back({{"name", attribute.name},
                              {"before", ValueJson(attribute.before)},
                              {"after", ValueJson(attribute.after)}});
    }
    return json{{"revision", change.revision}, {"time", TimeText(change.timeMs)},
                {"who", change.who},           {"what", change.what},
                {"kind", change.kind},         {"program", change.program},
                {"version", change.version},   {"previousHash", change.previousHash},
                {"hash", change.hash},         {"attributes", attributes}};
}

int WriteJson(const json& document) {
    // Bytes that are not valid UTF-8 are replaced. By default the library would throw on them, and
    // one odd name would stop the whole output.
    std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return ExitDone;
}

// Expects the store to be open and `args.revision` to hold a value, as RunHistory sees to before
// calling it.
int RunRevisionTable(const HostOptions& options, const HistoryArgs& args) {
    // An object has a table for each kind, so the kind cannot be left out. The default format is
    // "table", so json has to be asked for as well.
    if (args.kind.empty() || args.format != "json") {
        Fail("--revision needs --kind and --format json (the table in the form of "
             "'criteria show --format json')");
        return ExitUsage;
    }
    const tolvex::ObjectId id = IdOf(args.object);
    const tolvex::Kind kind = KindOf(args.kind);
    std::string error;
    tolvex::Criteria criteria;
    // Left empty without --units, which asks for the units as stored.
    const std::optional<int> unitsSystem =
        args.units.empty() ? std::nullopt : UnitsSystemOf(args.units);
    if (!ReadCriteriaAt(id, kind, unitsSystem, *args.revision, &criteria, &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    return WriteJson(CriteriaToJson(id, criteria));
}

int RunHistory(const HostOptions& options, const HistoryArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    // Taken before the history is read, so --revision wins over --head, and --since and --limit
    // have no effect with it.
    if (args.revision) {
        return RunRevisionTable(options, args);
    }
    std::vector<KvChangeEntry> changes;
    std::string head;
    std::string error;
    if (!KvStore_ReadHistory(args.object.user, args.object.name.c_str(), args.object.scope.c_str(),
                             &changes, &head, &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    // The head belongs to the whole chain, so it is printed before any filter applies. An object
    // without one prints "none", so that a script still gets a line.
    if (args.head) {
        std::printf("%s\n", head.empty() ? "none" : head.c_str());
        return ExitDone;
    }
    const std::optional<long long> since = args.since.empty() ? std::nullopt : SinceOf(args.since);
    // Worked out over all changes, before any is filtered out: the walk back needs each change of
    // the base units, even one that will not be shown.
    const std::vector<std::string> baseUnits = BaseUnitsAfter(args.object, changes);
    // Newest first, each with the base units of its table after it.
    std::vector<std::pair<const KvChangeEntry*, const std::string*>> shown;
    // The entries point into `changes` and `baseUnits`, so neither may be altered until the output
    // is written.
    for (std::size_t index = changes.size(); index-- > 0;) {
        const KvChangeEntry& change = changes[index];
        if ((!args.kind.empty() && change.kind != args.kind) || (since && change.timeMs < *since)) {
            continue;
        }
        // Tested after the filters, so the limit counts the changes shown, not those looked at:
        // --kind pressure --limit 2 gives the two newest pressure changes, whatever lies between
        // them.
        if (args.limit != 0 && shown.size() == args.limit) {
            break;
        }
        shown.emplace_back(&change, &baseUnits[index]);
    }
    // The object and the head are written even when no change is left, with an empty list of
    // changes. The head is that of the full chain, not of the filtered list.
    if (args.format == "json") {
        json list = json::array();
        for (const auto& [change, units] : shown) {
            list.push_back(ChangeJson(*change));
        }
        return WriteJson(json{{"schema", HistorySchemaVersion},
                              {"object",
                               {{"name", args.object.name},
                                {"scope", args.object.scope},
                                {"user", args.object.user}}},
                              {"head", head},
                              {"changes", list}});
    }
    // Has no heading line, so no matching change means no output at all. A new column belongs at
    // the end, where it leaves the positions of the others as they are.
    if (args.format == "tsv") {
        for (const auto& [change, units] : shown) {
            std::printf("%lld\t%s\t%s\t%s\t%s\t%s\n", change->revision,
                        TimeText(change->timeMs).c_str(), VisibleText(change->who).c_str(),
                        change->what.c_str(), change->kind.c_str(),
                        VisibleText(ShownChanges(*change, *units)).c_str());
        }
        return ExitDone;
    }
    std::vector<std::vector<std::string>> rows{
        {"REVISION", "TIME", "WHO", "WHAT", "KIND", "CHANGES"}};
    for (const auto& [change, units] : shown) {
        rows.push_back({std::to_string(change->revision), TimeText(change->timeMs),
                        VisibleText(change->who), change->what, change->kind,
                        VisibleText(ShownChanges(*change, *units))});
    }
    // A line naming the object takes the place of a heading with nothing under it. It also appears
    // when the filters leave nothing, and the command still succeeds.
    if (shown.empty()) {
        std::printf("%s: no change recorded\n", VisibleText(ObjectLabel(args.object)).c_str());
        return ExitDone;
    }
    std::fputs(AlignedRows(rows).c_str(), stdout);
    return ExitDone;
}

} // namespace

// Nothing is read from the store while the command line is parsed: the callback only sets `run`,
// which the caller carries out later. `options` and `run` are held by reference and must outlive
// that.
void AddHistoryCommand(CLI::App& app, const HostOptions& options, CommandRun& run) {
    CLI::App* history = app.add_subcommand(
        "history", "The changes of an object's criteria, newest first: revision, time (UTC), "
                   "who, what, and each changed value as old -> new");
    FillWhenReached(*history, [&options, &run](CLI::App& reached) {
        // Shared because the options write into these fields during parsing and the callback and
        // `run` read them afterwards, when this function has long returned.
        auto args = std::make_shared<HistoryArgs>();
        AddObjectArgs(reached, args->object);
        // The words of this check also reach the shell completions, through the type name that
        // ValueWords reads.
        reached.add_option("--kind", args->kind, "Only changes of pressure or temperature")
            ->type_name("KIND")
            ->check(CLI::IsMember({"pressure", "temperature"}));
        reached.add_option("--since", args->since, "Only changes at or after a UTC time")
            ->type_name("TIME")
            ->check(SinceText());
        reached.add_option("--limit", args->limit, "At most N changes (0: all)")
            ->type_name("N")
            ->check(CLI::NonNegativeNumber);
        reached.add_option("--format", args->format, "table, tsv, or json for programs")
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"table", "tsv", "json"}))
            ->capture_default_str();
        reached
            .add_option("--revision", args->revision,
                        "The table after change N (--kind, --format json)")
            ->type_name("N");
        reached
            .add_option("--units", args->units, "With --revision: its units (default: as stored)")
            ->type_name("U")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    // Uses the same lookup as RunRevisionTable, so a name that passes here is
                    // known there too. Without --units the check does not run.
                    return UnitsSystemOf(text) ? std::string()
                                               : "\"" + text + "\" is not a units system";
                },
                ""));
        reached.add_flag("--head", args->head, "Print the head hash of the object's chain");
        reached.callback([&options, &run, args] {
            run = [&options, args] { return RunHistory(options, *args); };
        });
    });
}
