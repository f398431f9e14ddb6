// SPDX-License-Identifier: MIT
// "criteria show", "criteria set" and "design-value": the design criteria of an object
// without the dialog, through the criteria library (the library's own load, validation
// and save).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>

#include "commands.h"
#include "criteria_json.h"
#include "host/store/kv_change_context.h"
#include "host/text/util32.h"
#include "host_options.h"
#include "lazy_command.h"
#include "object_args.h"
#include "open_command.h"
#include "visible_text.h"
#include <tolvex/host/text/kv_string.h>

namespace {

using json = nlohmann::ordered_json;

// Joins three commands to the command line and does their work: showing the design criteria of an
// object, storing them, and finding the design value for an operating value. The Add functions
// bind options to an argument struct held by a shared pointer; the callback of the chosen command
// then leaves a call of RunShow, RunSet or RunDesignValue in `run`. The validators check the words
// during the parse, and the Run functions rely on that when they read the same words again.
// Results go to standard output as text or JSON, and the return value is the exit code.
struct CriteriaArgs {
    ObjectArgs object;
    std::string kind;
    // CLI11 checks only values given on the command line, so this default must itself be a word
    // that UnitsSystemOf accepts.
    std::string units = "english";
    std::string format = "text";
};

// The three fields name the object together; the criteria library gets them as one id.
tolvex::ObjectId IdOf(const ObjectArgs& object) {
    return tolvex::ObjectId{object.name, object.scope, object.user};
}

tolvex::Kind KindOf(const std::string& word) {
    // Any word but "temperature" gives Pressure. The check on --kind keeps other words from
    // getting here, so a new kind must be added in both places.
    return word == "temperature" ? tolvex::Kind::Temperature : tolvex::Kind::Pressure;
}

// --units: english, metric or the host's code.
CLI::Validator UnitsWord() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // For CLI11 an empty text means that the value is accepted, and any other text is the
            // error. RunShow, RunSet and RunDesignValue read the optional from UnitsSystemOf
            // without testing it, which holds only because this check has passed.
            if (UnitsSystemOf(text)) {
                return std::string();
            }
            return "\"" + text +
                   "\" is not a units system; give english, metric or the host's "
                   "code, a whole number";
        },
        "");
}

// The options write straight into `args`, so it must live until the parse is over. Without
// `formats` there is no --format option and the format stays "text".
void AddCriteriaArgs(CLI::App& command, CriteriaArgs& args, bool formats) {
    AddObjectArgs(command, args.object);
    command.add_option("--kind", args.kind, "pressure or temperature")
        ->required()
        ->type_name("KIND")
        ->check(CLI::IsMember({"pressure", "temperature"}));
    command
        .add_option("--units", args.units,
                    "The units system of the values: english, metric, or the host's code (0 "
                    "English, any other metric)")
        ->type_name("SYSTEM")
        ->check(UnitsWord())
        ->capture_default_str();
    if (formats) {
        command.add_option("--format", args.format, "text for people, json for programs")
            ->type_name("FORMAT")
            ->check(CLI::IsMember({"text", "json"}))
            ->capture_default_str();
    }
}

// The shortest text that reads back as the number.
std::string NumberText(double number) {
    char buffer[400];
    // The shortest form of a double takes far fewer than 400 characters, so the result code needs
    // no test. 0.1 gives "0.1", not a long row of digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

// A number at the table's precision (six decimals), as the dialog shows it.
double TablePrecision(double number) {
    char buffer[400];
    // The largest double has 309 digits before the point; with sign, point, six decimals and the
    // closing zero it still fits in the 400 characters. 132.12345678 is written as 132.123457, and
    // that text is read back as the number.
    std::snprintf(buffer, sizeof buffer, "%f", number);
    double rounded = number;
    std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), rounded);
    return rounded;
}

std::string OriginText(const tolvex::Value& value) {
    switch (value.origin) {
    case tolvex::Origin::Own:
        return "own";
    case tolvex::Origin::Inherited:
        return "inherited:" + value.sourceName + "@" + value.sourceScope;
    case tolvex::Origin::Default:
        return "default";
    case tolvex::Origin::None:
        // None leaves the switch and shares the last return with any value that is not one of the
        // named origins.
        break;
    }
    return "none";
}

// Whether the output reached standard output is checked for every command alike, when
// it ends (standard_output.h).
int WriteJson(const json& document) {
    // With `replace`, bytes that are not UTF-8 come out as the replacement character. The
    // library's default would throw on them, and names may hold such bytes.
    std::cout << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return ExitDone;
}

// Bad usage found once the command line was read: one line, exit code 2.
int UsageFail(const std::string& message) {
    // The code that Fail returns is dropped on purpose of the caller's exit code: bad usage must
    // end with ExitUsage, not with the code for a failed command.
    Fail(message);
    return ExitUsage;
}

void WriteCriteriaText(const ObjectArgs& object, const tolvex::Criteria& criteria) {
    std::printf("Design %s criteria of %s%s\n", KindWord(criteria.kind),
                VisibleText(ObjectLabel(object)).c_str(),
                criteria.fromDefaults ? ": default ranges, nothing stored" : "");
    // The first row is the header, and each range adds four rows, one for each of its values. Two
    // ranges give nine rows in all.
    std::vector<std::vector<std::string>> rows{{"RANGE", "COLUMN", "VALUE", "UNITS", "ORIGIN"}};
    constexpr std::array<const char*, 4> names{"lower limit", "upper limit", "A", "B"};
    for (std::size_t index = 0; index < criteria.ranges.size(); ++index) {
        const tolvex::Range& range = criteria.ranges[index];
        // The order must match `names` above, since one index picks both the label and the value.
        const std::array<const tolvex::Value*, 4> values{&range.lower, &range.upper, &range.paramA,
                                                         &range.paramB};
        for (std::size_t column = 0; column < values.size(); ++column) {
            const tolvex::Value& value = *values[column];
            // Ranges are counted from 1 for the reader. A value without a number is shown as
            // "(blank)", which keeps it apart from a stored 0. The origin can hold the name of
            // another object, so it goes through VisibleText.
            rows.push_back({std::to_string(index + 1), names[column],
                            value.number ? NumberText(*value.number) : "(blank)", value.units,
                            VisibleText(OriginText(value))});
        }
    }
    std::fputs(AlignedRows(rows).c_str(), stdout);
}

// The store must be open before ReadCriteria is called. Nothing is written to standard output
// until the read has succeeded, so a failure leaves no half table there.
int RunShow(const HostOptions& options, const CriteriaArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    tolvex::Criteria criteria;
    std::string error;
    const tolvex::ObjectId id = IdOf(args.object);
    if (!tolvex::ReadCriteria(id, KindOf(args.kind), *UnitsSystemOf(args.units), &criteria,
                              &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    if (args.format == "json") {
        return WriteJson(CriteriaToJson(id, criteria));
    }
    WriteCriteriaText(args.object, criteria);
    return ExitDone;
}

struct SetArgs {
    CriteriaArgs criteria;
    std::string from;
    // With `check` set, RunSet ends before it opens the store, so no store is needed to validate a
    // table.
    bool check = false;
};

// Each warning as one line on standard error, so that standard output holds only what
// the command gives.
void WriteWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "tolvex-host: warning: %s\n", warning.c_str());
    }
    std::fflush(stderr);
}

// What `criteria set --format json` gives: the outcome ("valid" for --check, "stored",
// "unchanged" or "refused"), the warnings, and the error that refused the table.
json SetResultJson(const SetArgs& args, const char* outcome, const tolvex::Findings& findings) {
    const ObjectArgs& object = args.criteria.object;
    json document{
        {"schema", CriteriaSchemaVersion},
        {"object", {{"name", object.name}, {"scope", object.scope}, {"user", object.user}}},
        {"kind", args.criteria.kind},
        {"result", outcome},
        {"warnings", findings.warnings}};
    // The key is there in every outcome, with null when nothing was refused, so a reader of the
    // document need not test for it.
    document["error"] = findings.error ? json(*findings.error) : json(nullptr);
    return document;
}

// The outcome of criteria set, in the form --format asks for: the result document, or
// the warnings on standard error and `message` on standard output (or, for a refusal, as
// the one line of failure).
int ReportSet(const SetArgs& args, const char* outcome, const tolvex::Findings& findings,
              const std::string& message) {
    // A refusal is told by findings.error and not by `outcome`, which is only the word shown in
    // the document. The caller must therefore pass "refused" exactly when the error is set.
    const bool refused = findings.error.has_value();
    if (args.criteria.format == "json") {
        // A refused table gives both the document on standard output and the line of failure, so
        // the exit code tells of the refusal in this form too. The warnings stand in the document
        // only.
        WriteJson(SetResultJson(args, outcome, findings));
        return refused ? Fail(*findings.error + (args.check ? "" : " Nothing was stored."))
                       : ExitDone;
    }
    WriteWarnings(findings.warnings);
    if (refused) {
        // With --check nothing would have been stored anyway, so the added sentence is left out.
        return Fail(*findings.error + (args.check ? "" : " Nothing was stored."));
    }
    std::printf("%s\n", message.c_str());
    return ExitDone;
}

// The document is read and parsed before the store is opened, so a bad document ends with the
// usage code and the store untouched. What the rules say of a well-formed table comes later, as
// findings, and ends as a refusal instead.
int RunSet(const HostOptions& options, const SetArgs& args) {
    std::string error;
    const std::optional<json> document = ReadCriteriaDocument(args.from, &error);
    if (!document) {
        return UsageFail(error);
    }
    tolvex::Criteria criteria;
    // Kind and units come from the command line and are in place before CriteriaFromJson gets the
    // table.
    criteria.kind = KindOf(args.criteria.kind);
    criteria.unitsSystem = *UnitsSystemOf(args.criteria.units);
    criteria.units = tolvex::UnitsText(criteria.kind, criteria.unitsSystem);
    if (!CriteriaFromJson(*document, &criteria, &error)) {
        return UsageFail((args.from == "-" ? std::string("standard input") : args.from) + ": " +
                         error);
    }
    if (args.check) {
        const tolvex::Findings findings = tolvex::CheckCriteria(criteria);
        return ReportSet(args, findings.error ? "refused" : "valid", findings,
                         "the table is valid; nothing stored (--check)");
    }
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    tolvex::Findings findings;
    // The object needs a name to live until the function returns. Written as a temporary it would
    // be gone before StoreCriteria runs.
    const KvChangeContext change("set", KindWord(criteria.kind));
    const tolvex::StoreResult result =
        tolvex::StoreCriteria(IdOf(args.criteria.object), criteria, &findings, &error);
    const std::string label = ObjectLabel(args.criteria.object);
    switch (result) {
    case tolvex::StoreResult::Refused:
        // The message is empty because ReportSet takes the text of a refusal from the findings.
        return ReportSet(args, "refused", findings, std::string());
    case tolvex::StoreResult::Failed:
        WriteWarnings(findings.warnings);
        // Here the reason is in `error`, since the table itself was not what failed.
        return Fail(error + " in " + ShownStore(options));
    case tolvex::StoreResult::Unchanged:
        return ReportSet(args, "unchanged", findings,
                         label + ": the " + KindWord(criteria.kind) +
                             " criteria are as stored; nothing to store");
    case tolvex::StoreResult::Stored:
        break;
    }
    return ReportSet(args, "stored", findings,
                     label + ": " + KindWord(criteria.kind) + " criteria stored");
}

struct DesignArgs {
    CriteriaArgs criteria;
    // Kept as the text that was typed; OperatingValueOf reads it once in the check and once more
    // in RunDesignValue.
    std::string operatingText;
};

// The operating value of --value, read as the grid reads a typed entry: a decimal number
// in US form ("." as the decimal point, no digit groups, whatever the locale), finite and
// within the range of a double. Nothing for a blank text, nan, inf, hexadecimal, or a
// number beyond the range (1e400).
std::optional<double> OperatingValueOf(const std::string& text) {
    double number = 0.0;
    const CkvString entry(text.c_str());
    // The tests run from left to right and stop at the first that fails, so the conversion sees
    // only texts that are not blank and count as numeric. It gives 0 for success.
    if (entry.IsBlank() != 0 || entry.IsNumeric() == 0 ||
        convert_to_double(text.c_str(), &number) != 0) {
        return std::nullopt;
    }
    return number;
}

// --value is required and always passes this check, so RunDesignValue may read the optional
// without testing it.
CLI::Validator OperatingValueText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (OperatingValueOf(text)) {
                return std::string();
            }
            return "\"" + text +
                   "\" is not an operating value; give a decimal number such as 120, -5.5 "
                   "or 1.2e3 (not nan, inf, hexadecimal, or beyond the range of numbers)";
        },
        "");
}

// The library finds the range and works out the value; this function only shows them. An operating
// value of 120 with A 10 and B 5 gives 120 * (1 + 10/100) + 5 = 137.
int RunDesignValue(const HostOptions& options, const DesignArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    const tolvex::Kind kind = KindOf(args.criteria.kind);
    const int unitsSystem = *UnitsSystemOf(args.criteria.units);
    tolvex::DesignValue value;
    std::string error;
    if (!tolvex::FindDesignValue(IdOf(args.criteria.object), kind, unitsSystem,
                                 *OperatingValueOf(args.operatingText), &value, &error)) {
        return Fail(error);
    }
    const std::string units = tolvex::UnitsText(kind, unitsSystem);
    // Only the result is rounded to six decimals. The limits, A, B and the operating value are
    // shown as the library gave them, in both formats.
    const double design = TablePrecision(value.design);
    if (args.criteria.format == "json") {
        return WriteJson(json{{"schema", CriteriaSchemaVersion},
                              {"kind", KindWord(kind)},
                              {"units", units},
                              {"range", value.range},
                              {"lower", value.lower},
                              {"upper", value.upper ? json(*value.upper) : json(nullptr)},
                              {"a", value.paramA},
                              {"b", value.paramB},
                              {"operating", value.operating},
                              {"design", design}});
    }
    const char* letter = kind == tolvex::Kind::Temperature ? "T" : "P";
    // A range without an upper limit has no end: "(open)" in the text, null in the JSON.
    const std::string upper = value.upper ? NumberText(*value.upper) : "(open)";
    std::printf("range %d: %s to %s %s, A %s, B %s\n", value.range, NumberText(value.lower).c_str(),
                upper.c_str(), units.c_str(), NumberText(value.paramA).c_str(),
                NumberText(value.paramB).c_str());
    std::printf("D%s = O%s * (1 + A/100) + B = %s * (1 + %s/100) + %s = %s %s\n", letter, letter,
                NumberText(value.operating).c_str(), NumberText(value.paramA).c_str(),
                NumberText(value.paramB).c_str(), NumberText(design).c_str(), units.c_str());
    return ExitDone;
}

void AddCriteriaShow(CLI::App& criteria, const HostOptions& options, CommandRun& run) {
    CLI::App* show = criteria.add_subcommand(
        "show", "Show the criteria table as the dialog would load it (default ranges "
                "included), each value with its units and origin: own, inherited:NAME@SCOPE, "
                "default, or none (blank)");
    // The options point into this struct, and this function returns long before the parse writes
    // to them. The callback holds one share of it and the work left in `run` another, so it lives
    // as long as either is needed. `options` and `run` are held by reference and must outlive the
    // parse.
    auto showArgs = std::make_shared<CriteriaArgs>();
    AddCriteriaArgs(*show, *showArgs, true);
    show->callback([&options, &run, showArgs] {
        run = [&options, showArgs] { return RunShow(options, *showArgs); };
    });
}

void AddCriteriaSet(CLI::App& criteria, const HostOptions& options, CommandRun& run) {
    CLI::App* set = criteria.add_subcommand(
        "set", "Validate a criteria table (the JSON of 'criteria show') with the dialog's rules "
               "and messages and store it as the dialog's OK does, in one transaction. The "
               "first error refuses the whole table (exit 1, nothing stored); warnings go to "
               "standard error. Values equal to the stored ones store nothing. With --format "
               "json, standard output holds one result document: result (valid, stored, "
               "unchanged or refused), warnings and error");
    auto setArgs = std::make_shared<SetArgs>();
    AddCriteriaArgs(*set, setArgs->criteria, true);
    // The file is not checked during the parse, since "-" is no file name; ReadCriteriaDocument
    // reports what is wrong with the source when the command runs.
    set->add_option("--from", setArgs->from,
                    "The criteria document (- for standard input): a regular file, a pipe or "
                    "standard input of at most 16 MiB, nested at most 16 deep")
        ->required()
        ->type_name("FILE.json");
    set->add_flag("--check", setArgs->check, "Only validate; store nothing");
    set->callback([&options, &run, setArgs] {
        run = [&options, setArgs] { return RunSet(options, *setArgs); };
    });
}

} // namespace

void AddCriteriaCommands(CLI::App& app, const HostOptions& options, CommandRun& run) {
    CLI::App* criteria = app.add_subcommand(
        "criteria", "Read and store the design criteria of an object without the dialog, with "
                    "the dialog's rules");
    // Exactly one subcommand must follow, so a bare "criteria" is refused by the parse.
    criteria->require_subcommand(1);
    // The function runs later than this one, which is why it holds only references to things that
    // the caller owns, and gets the command itself as `reached`.
    FillWhenReached(*criteria, [&options, &run](CLI::App& reached) {
        AddCriteriaShow(reached, options, run);
        AddCriteriaSet(reached, options, run);
        AddCriteriaRevert(reached, options, run);
    });

    CLI::App* design = app.add_subcommand(
        "design-value", "The design value of an operating value: the range holding it (lower "
                        "limit <= OP < upper limit; a blank last upper limit is open), its A and "
                        "B, and DP = OP * (1 + A/100) + B");
    FillWhenReached(*design, [&options, &run](CLI::App& reached) {
        // Made inside the function, so the struct exists only if the command is reached; the
        // callback below then keeps it alive.
        auto designArgs = std::make_shared<DesignArgs>();
        AddCriteriaArgs(reached, designArgs->criteria, true);
        reached
            .add_option("--value", designArgs->operatingText,
                        "The operating value OP: a decimal number in US form (\".\" as the "
                        "decimal point), such as 120 or 1.2e3")
            ->required()
            ->type_name("OP")
            ->check(OperatingValueText());
        reached.callback([&options, &run, designArgs] {
            run = [&options, designArgs] { return RunDesignValue(options, *designArgs); };
        });
    });
}
