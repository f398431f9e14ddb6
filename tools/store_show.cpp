// SPDX-License-Identifier: MIT
// "store show": what an object sees, own or inherited, as tab-separated lines for
// scripts or as an aligned table for people.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "host_options.h"
#include "object_args.h"
#include "visible_text.h"
#include <tolvex/host/store/kv_store.h>

namespace {

constexpr std::size_t ColumnCount = 4;
// The version of the document `store show --format json` writes.
constexpr int StoreShowSchemaVersion = 2;
using Row = std::array<std::string, ColumnCount>;

// A backslash, tab, line feed or carriage return inside a field is written as \\, \t,
// \n or \r, so that each attribute stays one line of four fields.
std::string EscapeField(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string SourceText(const KvSeenAttribute& attribute) {
    if (!attribute.inherited) {
        return "own";
    }
    return "inherited:" + attribute.sourceName + "@" + attribute.sourceScope;
}

Row TsvRowOf(const KvSeenAttribute& attribute) {
    return Row{EscapeField(attribute.name), EscapeField(attribute.text),
               EscapeField(attribute.units), EscapeField(SourceText(attribute))};
}

// The fields as a terminal may show them: no stored byte reaches it as a control.
Row TableRowOf(const KvSeenAttribute& attribute) {
    return Row{VisibleText(attribute.name), VisibleText(attribute.text),
               VisibleText(attribute.units), VisibleText(SourceText(attribute))};
}

void WriteTsv(const std::vector<KvSeenAttribute>& attributes) {
    for (const KvSeenAttribute& attribute : attributes) {
        const Row row = TsvRowOf(attribute);
        std::printf("%s\t%s\t%s\t%s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(),
                    row[3].c_str());
    }
}

void WriteTable(const std::vector<KvSeenAttribute>& attributes) {
    std::vector<std::vector<std::string>> rows{{"NAME", "VALUE", "UNITS", "SOURCE"}};
    for (const KvSeenAttribute& attribute : attributes) {
        const Row row = TableRowOf(attribute);
        rows.emplace_back(row.begin(), row.end());
    }
    std::fputs(AlignedRows(rows).c_str(), stdout);
}

// Where a value comes from, in the shape every JSON document of tolvex-host gives it:
// "origin" (own or inherited) and, for an inherited value, "from" with the name and
// scope of the object that holds it.
void AddOrigin(const KvSeenAttribute& attribute, nlohmann::ordered_json* item) {
    (*item)["origin"] = attribute.inherited ? "inherited" : "own";
    if (attribute.inherited) {
        (*item)["from"] = {{"name", attribute.sourceName}, {"scope", attribute.sourceScope}};
    }
}

// {"schema": 2, "object": {...}, "attributes": [{"name", "value", "units", "origin",
// "from"}]}: a number stored as one is a JSON number. Text that is not UTF-8 is written
// with U+FFFD in place of the bytes it cannot show. (Schema 1 gave the origin as tsv's
// SOURCE text, "source": "inherited:NAME@SCOPE".)
void WriteJson(const ObjectArgs& object, const std::vector<KvSeenAttribute>& attributes) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const KvSeenAttribute& attribute : attributes) {
        nlohmann::ordered_json item{{"name", attribute.name},
                                    {"value", attribute.isNumber
                                                  ? nlohmann::ordered_json(attribute.number)
                                                  : nlohmann::ordered_json(attribute.text)},
                                    {"units", attribute.units}};
        AddOrigin(attribute, &item);
        list.push_back(item);
    }
    const nlohmann::ordered_json document{
        {"schema", StoreShowSchemaVersion},
        {"object", {{"name", object.name}, {"scope", object.scope}, {"user", object.user}}},
        {"attributes", list}};
    std::printf(
        "%s\n",
        document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

struct ShowArgs {
    ObjectArgs object;
    std::string format;
};

int RunShow(const HostOptions& options, const ShowArgs& args) {
    if (!OpenStoreOrFail(options)) {
        return ExitFailure;
    }
    std::vector<KvSeenAttribute> attributes;
    std::string error;
    if (!KvStore_ListSeenAttributes(args.object.user, args.object.name.c_str(),
                                    args.object.scope.c_str(), &attributes, &error)) {
        return Fail(error + " in " + ShownStore(options));
    }
    if (args.format == "tsv") {
        WriteTsv(attributes);
    } else if (args.format == "json") {
        WriteJson(args.object, attributes);
    } else {
        WriteTable(attributes);
    }
    // Whether the output reached standard output is checked for every command alike
    // (standard_output.h).
    return ExitDone;
}

} // namespace

void AddStoreShowCommand(CLI::App& store, const HostOptions& options, CommandRun& run) {
    CLI::App* show = store.add_subcommand(
        "show", "Show every attribute the object sees, own or inherited (the nearest wins), "
                "sorted by name, as an aligned table. With --format json: a document with the "
                "object and its attributes (name, value (a number when stored as one), units, "
                "origin (own or inherited) and, for an inherited one, from (name and scope)). With "
                "--format tsv: one line per "
                "attribute, NAME<TAB>VALUE<TAB>UNITS<TAB>SOURCE, where VALUE is the stored "
                "text (a number in its shortest exact form), UNITS may be empty and SOURCE "
                "is 'own' or 'inherited:NAME@SCOPE'. A backslash, tab, line feed or carriage "
                "return inside a field is written as \\\\, \\t, \\n or \\r. In the table, a "
                "backslash is written as \\\\, and each byte of a control character (C0, DEL, "
                "C1) or of text that is not UTF-8 as \\xNN in hexadecimal (ESC as \\x1b, a "
                "tab as \\x09); accented and wide characters show as they are");
    auto args = std::make_shared<ShowArgs>();
    AddObjectArgs(*show, args->object);
    show->add_option("--format", args->format,
                     "tsv: tab-separated lines for scripts; json: one JSON document")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"tsv", "json"}));
    show->callback(
        [&options, &run, args] { run = [&options, args] { return RunShow(options, *args); }; });
}
