// SPDX-License-Identifier: MIT
// criteria show, criteria set, design-value and store show given what a hostile or careless
// tool gives them: documents nested without end, too large or not files at all, fields of
// the wrong type, changes to the cells the dialog disables, operating values that are no
// finite number, a design value beyond the largest number, stored units nobody knows, an
// output that cannot be written, and a store URI with its password. Each is refused in one
// line with the right exit code, and nothing is stored.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "support/criteria_runs.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/test_server.h"

namespace {

using nlohmann::json;

// `depth` arrays, one inside the other: "[[[...]]]".
std::string NestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A demo store (V-101 with ranges 1 and 2 of its own, 3 to 5 from Plant@Global) that only
// the program has open, on a file or on the tests' server.
class CriteriaTools : public ::testing::Test {
protected:
    explicit CriteriaTools(StoreEngine engine = StoreEngine::File) : temp(engine) {
        KvStore_Close();
        store_ = engine == StoreEngine::File ? temp.dir() + "/demo.db" : temp.path();
    }

    void SetUp() override { ASSERT_EQ(Run({"store", "demo"}).exitCode, 0); }

    std::vector<std::string> WithStore(const std::vector<std::string>& args) const {
        std::vector<std::string> full{"--store", store_};
        full.insert(full.end(), args.begin(), args.end());
        return full;
    }

    ProgramResult Run(const std::vector<std::string>& args,
                      const std::optional<std::string>& input = std::nullopt) {
        return RunOnStore(store_, args, input);
    }

    // tolvex-host run by a shell that first applies `redirection` (">/dev/full", "<&-").
    ProgramResult RunRedirected(const std::string& redirection,
                                const std::vector<std::string>& args) {
        std::vector<std::string> shellArgs{"-c", "exec \"$0\" \"$@\" " + redirection,
                                           TOLVEX_HOST_PROGRAM};
        for (const std::string& arg : WithStore(args)) {
            shellArgs.push_back(arg);
        }
        return RunProgram("/bin/sh", shellArgs);
    }

    json ShowJson() { return ShownPressureCriteria(store_, "V-101"); }

    std::string StoreTsv() { return ShownAttributes(store_, "V-101"); }

    static std::vector<std::string> SetArgs(const std::string& from) {
        return {"criteria", "set", "V-101", "--kind", "pressure", "--from", from};
    }

    // criteria set of V-101 with `text` on standard input.
    ProgramResult SetText(const std::string& text) { return Run(SetArgs("-"), text); }

    ProgramResult DesignValue(const std::string& operating, const std::string& format = "text") {
        return Run({"design-value", "V-101", "--kind", "pressure", "--value", operating, "--format",
                    format});
    }

    // A refusal: the exit code, nothing on standard output, one line on standard error
    // that says `says`, and never the JSON library's own exception text.
    static void ExpectRefused(const ProgramResult& result, int exitCode, const std::string& says) {
        EXPECT_EQ(result.exitCode, exitCode) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << result.err;
    }

    // Bad usage of the command line: nothing on standard output, the first line of
    // standard error says `says`, and the command's usage follows.
    static void ExpectBadCommandLine(const ProgramResult& result, const std::string& says) {
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = Lines(result.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Usage: tolvex-host design-value"), std::string::npos)
            << result.err;
    }

    TempStore temp;
    std::string store_;
};

// Documents nested deeper than a criteria document ever is are refused while they are
// parsed: none is built, so none can exhaust the stack when it is copied or destroyed.
struct DeepCase {
    const char* name;
    std::function<std::string(const json& shown)> document;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }
};

class DeepDocument : public CriteriaTools, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepDocument, IsRefusedNamingTheLimit) {
    const std::string text = GetParam().document(ShowJson());
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--check"}}) {
        std::vector<std::string> args = SetArgs("-");
        args.insert(args.end(), more.begin(), more.end());
        ExpectRefused(Run(args, text), 2, "nested deeper than 16 levels");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepDocument,
    ::testing::Values(DeepCase{"SchemaDeepWithoutEnd",
                               [](const json&) {
                                   return "{\"ranges\": [], \"schema\": " + NestedArrays(100000) +
                                          "}";
                               }},
                      DeepCase{"RangeValueDeepWithoutEnd",
                               [](const json& shown) {
                                   json document = shown;
                                   document["ranges"][2]["lower"]["value"] = "DEEP";
                                   std::string text = document.dump();
                                   text.replace(text.find("\"DEEP\""), 6, NestedArrays(100000));
                                   return text;
                               }},
                      // The document itself is one level: sixteen arrays inside it make seventeen.
                      DeepCase{"OneLevelBeyondTheLimit",
                               [](const json&) {
                                   return "{\"schema\": 1, \"ranges\": " + NestedArrays(16) + "}";
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// What --from may name, and what it may hold: a regular file, a pipe or standard input, at
// most 16 MiB; anything else is bad usage that says what it is.
struct InputCase {
    const char* name;
    const char* redirection; // applied by the shell before tolvex-host starts
    const char* from;        // "{dir}" stands for the test's folder
    const char* says;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }
};

class DocumentInput : public CriteriaTools, public ::testing::WithParamInterface<InputCase> {};

TEST_P(DocumentInput, IsRefusedSayingWhatItIs) {
    const InputCase& c = GetParam();
    // A valid document padded with blanks to one byte beyond the limit.
    std::string large = ShowJson().dump();
    large.append(16 * 1024 * 1024 + 1 - large.size(), ' ');
    WriteFileBytes(temp.dir() + "/large.json", large);
    std::string from = c.from;
    if (const std::size_t at = from.find("{dir}"); at != std::string::npos) {
        from.replace(at, 5, temp.dir());
    }
    std::string redirection = c.redirection;
    if (const std::size_t at = redirection.find("{dir}"); at != std::string::npos) {
        redirection.replace(at, 5, temp.dir());
    }
    const std::string before = StoreTsv();
    ExpectRefused(RunRedirected(redirection, SetArgs(from)), 2, c.says);
    EXPECT_EQ(StoreTsv(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DocumentInput,
    ::testing::Values(InputCase{"Folder", "", "{dir}", "is a folder; name a JSON file"},
                      InputCase{"DeviceWithoutEnd", "", "/dev/zero",
                                "'/dev/zero' is not a regular file"},
                      InputCase{"FileBeyondTheLimit", "", "{dir}/large.json",
                                "is larger than 16 MiB, the most a criteria document may hold"},
                      InputCase{"StandardInputBeyondTheLimit", "<{dir}/large.json", "-",
                                "the criteria document from standard input is larger than 16 MiB"},
                      InputCase{"PipeWithoutEnd", "</dev/zero", "-",
                                "the criteria document from standard input is larger than 16 MiB"},
                      InputCase{"StandardInputClosed", "<&-", "-", "standard input is closed"},
                      InputCase{"StandardInputEmpty", "</dev/null", "-",
                                "the criteria document from standard input is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaTools, ADocumentThroughANamedPipeIsRead) {
    WriteFileBytes(temp.dir() + "/shown.json", ShowJson().dump());
    const std::string fifo = temp.dir() + "/fifo";
    const ProgramResult result = RunProgram(
        "/bin/sh", {"-c",
                    ("mkfifo \"$1\" || exit 9; cat \"$2\" > \"$1\" & exec \"$0\" --store "
                     "\"$3\" criteria set V-101 --kind pressure --from \"$1\""),
                    TOLVEX_HOST_PROGRAM, fifo, temp.dir() + "/shown.json", store_});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("nothing to store"), std::string::npos) << result.out;
}

// Text that is no JSON: the line and column of the fault, and the parser's reason.
struct SyntaxCase {
    const char* name;
    const char* text;
    const char* says;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const SyntaxCase& c, std::ostream* out) { *out << c.name; }
};

class DocumentSyntax : public CriteriaTools, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(DocumentSyntax, NamesTheLineAndColumn) {
    ExpectRefused(SetText(GetParam().text), 2, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, DocumentSyntax,
    ::testing::Values(SyntaxCase{"UnexpectedBrace", "{\n \"schema\": 1,\n \"ranges\": [}\n",
                                 "is not JSON: line 3, column 13: syntax error"},
                      SyntaxCase{"UnterminatedDocument", "{\"schema\": 1,\n",
                                 "is not JSON: line 2, column 1"},
                      SyntaxCase{"NumberBeyondTheLargest", "{\"schema\": 1, \"ranges\": [1e400]}",
                                 "is not JSON: line 1, column 30: number overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field of the wrong type or out of range is bad usage naming the field by its path.
struct FieldCase {
    const char* name;
    const char* pointer; // the field, as a JSON pointer into the shown document
    json value;
    const char* says;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }
};

class DocumentField : public CriteriaTools, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(DocumentField, IsBadUsageNamingTheField) {
    const FieldCase& c = GetParam();
    json document = ShowJson();
    document[json::json_pointer(c.pointer)] = c.value;
    const std::string before = StoreTsv();
    ExpectRefused(SetText(document.dump()), 2, c.says);
    EXPECT_EQ(StoreTsv(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DocumentField,
    ::testing::Values(
        FieldCase{"KindANumber", "/kind", 5, "\"kind\" must be a text, not 5"},
        FieldCase{"KindNoKind", "/kind", "pres",
                  "\"kind\" is \"pres\"; it must be pressure or "
                  "temperature"},
        FieldCase{"UnitsANumber", "/units", 5, "\"units\" must be a text, not 5"},
        FieldCase{"UnitsNull", "/units", nullptr, "\"units\" must be a text, not null"},
        FieldCase{"SchemaBeyondInt", "/schema", 4294967297ULL, "\"schema\" is 4294967297"},
        FieldCase{"SchemaAFraction", "/schema", 1.5, "\"schema\" must be a whole number, not 1.5"},
        FieldCase{"SchemaAText", "/schema", "1", "\"schema\" must be a whole number, not a text"},
        FieldCase{"UnitsSystemAText", "/unitsSystem", "0",
                  "\"unitsSystem\" must be a whole number"},
        FieldCase{"DefaultsAText", "/defaults", "no", "\"defaults\" must be true or false"},
        FieldCase{"ObjectAList", "/object", json::array(), "\"object\" must be an object"},
        FieldCase{"UserNegative", "/object/user", -1, "\"object.user\" must be a whole number"},
        FieldCase{"RangesAnObject", "/ranges", json::object(), "\"ranges\" must be a list"},
        FieldCase{"RangeANumber", "/ranges/1", 5, "\"ranges[1]\" must be an object, not 5"},
        FieldCase{"RangeOutOfOrder", "/ranges/3/range", 2, "\"ranges[3].range\" is 2"},
        FieldCase{"LimitAText", "/ranges/2/lower", "150",
                  "\"ranges[2].lower\" must be a number or null, not a text"},
        FieldCase{"ValueTrue", "/ranges/2/lower/value", true,
                  "\"ranges[2].lower.value\" must be a number or null, not true or false"},
        FieldCase{"ValueAList", "/ranges/0/b/value", json::array({1}),
                  "\"ranges[0].b.value\" must be a number or null, not a list"},
        FieldCase{"ValueInOtherUnits", "/ranges/1/upper/units", "KPA",
                  "\"ranges[1].upper.units\" is \"KPA\""},
        FieldCase{"OriginANumber", "/ranges/1/a/origin", 1,
                  "\"ranges[1].a.origin\" must be a text"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two cells the dialog disables cannot be changed by a tool either; the dialog's own
// checks come first, so that a table they refuse gets their message.
struct DisabledCase {
    const char* name;
    const char* pointer;
    json value;
    const char* says;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const DisabledCase& c, std::ostream* out) { *out << c.name; }
};

class DisabledCell : public CriteriaTools, public ::testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledCell, IsRefusedNamingItAndNothingIsStored) {
    const DisabledCase& c = GetParam();
    json document = ShowJson();
    document[json::json_pointer(c.pointer)] = c.value;
    const std::string before = StoreTsv();
    ExpectRefused(SetText(document.dump()), 1, c.says);
    EXPECT_EQ(StoreTsv(), before);
    // The last range stays open: an operating value above 400 still has a design value.
    const ProgramResult design = DesignValue("600", "json");
    ASSERT_EQ(design.exitCode, 0) << design.err;
    EXPECT_EQ(json::parse(design.out)["range"], 5);
}

INSTANTIATE_TEST_SUITE_P(
    EndCells, DisabledCell,
    ::testing::Values(DisabledCase{"LastUpperLimitGiven", "/ranges/4/upper/value", 500.0,
                                   "ranges[4].upper (the upper limit of range 5) cannot be "
                                   "changed: the dialog does not let it be edited; it is blank "
                                   "in the table and 500 in the document. Nothing was stored."},
                      DisabledCase{"FirstLowerLimitRaised", "/ranges/0/lower", 10.0,
                                   "ranges[0].lower (the lower limit of range 1) cannot be "
                                   "changed"}),
    [](const auto& info) { return std::string(info.param.name); });

// --value is read as the grid reads a typed entry: a finite decimal number, nothing else.
struct OperatingCase {
    const char* name;
    const char* text;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const OperatingCase& c, std::ostream* out) { *out << c.name; }
};

class OperatingValue : public CriteriaTools, public ::testing::WithParamInterface<OperatingCase> {};

TEST_P(OperatingValue, IsBadUsage) {
    for (const char* format : {"text", "json"}) {
        ExpectBadCommandLine(DesignValue(GetParam().text, format), "is not an operating value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    NotFinite, OperatingValue,
    ::testing::Values(OperatingCase{"NotANumber", "nan"},
                      OperatingCase{"NotANumberCapitals", "NaN"}, OperatingCase{"Infinity", "inf"},
                      OperatingCase{"MinusInfinity", "-infinity"},
                      OperatingCase{"BeyondTheLargest", "1e400"},
                      OperatingCase{"BelowTheSmallest", "1e-400"},
                      OperatingCase{"Hexadecimal", "0x10"}, OperatingCase{"Empty", ""},
                      OperatingCase{"Blanks", "  "}, OperatingCase{"TwoNumbers", "12 13"},
                      OperatingCase{"TrailingLetter", "120x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaTools, ADesignValueBeyondTheLargestNumberIsAFailure) {
    json document = ShowJson();
    document["ranges"][0]["a"]["value"] = 1e308;
    document["ranges"][0]["b"]["value"] = 1.7e308;
    const ProgramResult set = SetText(document.dump());
    ASSERT_EQ(set.exitCode, 0) << set.err;
    for (const char* format : {"text", "json"}) {
        ExpectRefused(DesignValue("70", format), 1,
                      "the design value of 70 PSIA in range 1 (A 1e+308, B 1.7e+308) is beyond "
                      "the largest number");
    }
}

// Values stored in base units the units service does not know are never shown, computed
// with or changed under the units a tool asked for.
struct UnknownUnitsCase {
    const char* name;
    std::vector<std::string> args;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const UnknownUnitsCase& c, std::ostream* out) { *out << c.name; }
};

class UnknownStoredUnits : public CriteriaTools,
                           public ::testing::WithParamInterface<UnknownUnitsCase> {};

TEST_P(UnknownStoredUnits, AreRefusedNamingThem) {
    json document = ShowJson();
    document["ranges"][1]["b"]["value"] = 3.0;
    WriteFileBytes(temp.dir() + "/changed.json", document.dump());
    ASSERT_EQ(Run({"store", "set", "V-101", "Design Pressure Base Units", "FURLONGS"}).exitCode, 0);
    const std::string before = StoreTsv();
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (arg == "{file}") {
            arg = temp.dir() + "/changed.json";
        }
    }
    ExpectRefused(Run(args), 1,
                  "are stored in \"FURLONGS\", units the units service cannot "
                  "convert into PSIA");
    EXPECT_EQ(StoreTsv(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnknownStoredUnits,
    ::testing::Values(
        UnknownUnitsCase{"ShowText", {"criteria", "show", "V-101", "--kind", "pressure"}},
        UnknownUnitsCase{"ShowJson",
                         {"criteria", "show", "V-101", "--kind", "pressure", "--format", "json"}},
        UnknownUnitsCase{"DesignValue",
                         {"design-value", "V-101", "--kind", "pressure", "--value", "120"}},
        UnknownUnitsCase{"Set",
                         {"criteria", "set", "V-101", "--kind", "pressure", "--from", "{file}"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every command that writes to standard output fails, in one line, when the output cannot
// be written.
struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    // The case by its name, so that the names of the tests stay the same from run to run.
    friend void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }
};

class UnwritableOutput : public CriteriaTools, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(UnwritableOutput, IsAFailure) {
    WriteFileBytes(temp.dir() + "/shown.json", ShowJson().dump());
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (arg == "{file}") {
            arg = temp.dir() + "/shown.json";
        }
    }
    const ProgramResult result = RunRedirected(">/dev/full", args);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
    EXPECT_NE(result.err.find("tolvex-host: cannot write the output"), std::string::npos)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnwritableOutput,
    ::testing::Values(
        OutputCase{"StoreShowTable", {"store", "show", "V-101"}},
        OutputCase{"StoreShowTsv", {"store", "show", "V-101", "--format", "tsv"}},
        OutputCase{"StoreShowJson", {"store", "show", "V-101", "--format", "json"}},
        OutputCase{"CriteriaShowText", {"criteria", "show", "V-101", "--kind", "pressure"}},
        OutputCase{"CriteriaShowJson",
                   {"criteria", "show", "V-101", "--kind", "pressure", "--format", "json"}},
        OutputCase{"CriteriaSet",
                   {"criteria", "set", "V-101", "--kind", "pressure", "--from", "{file}"}},
        OutputCase{
            "CriteriaSetCheck",
            {"criteria", "set", "V-101", "--kind", "pressure", "--from", "{file}", "--check"}},
        OutputCase{"DesignValueText",
                   {"design-value", "V-101", "--kind", "pressure", "--value", "120"}},
        OutputCase{
            "DesignValueJson",
            {"design-value", "V-101", "--kind", "pressure", "--value", "120", "--format", "json"}},
        OutputCase{"StoreCheck", {"store", "check"}}, OutputCase{"Help", {"--help"}},
        OutputCase{"CommandHelp", {"criteria", "set", "--help"}},
        OutputCase{"Version", {"--version"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Messages name a store on a server by its shown form: never with its password.
class ServerStoreInMessages : public CriteriaTools {
protected:
    ServerStoreInMessages() : CriteriaTools(StoreEngine::Server) {}
};

TEST_F(ServerStoreInMessages, HideThePassword) {
    const std::string password = TestServer::Shared().password();
    ASSERT_FALSE(password.empty());
    ASSERT_NE(store_.find(password), std::string::npos) << "the URI carries no password";
    WriteFileBytes(temp.dir() + "/shown.json", ShowJson().dump());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"criteria", "show", "V-999", "--kind", "pressure"},
          std::vector<std::string>{"criteria", "set", "V-999", "--kind", "pressure", "--from",
                                   temp.dir() + "/shown.json"}}) {
        const ProgramResult result = Run(args);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("no object 'V-999'"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(password), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("***"), std::string::npos) << result.err;
    }
}

} // namespace
