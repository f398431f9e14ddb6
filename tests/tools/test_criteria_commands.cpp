// SPDX-License-Identifier: MIT
// criteria show, criteria set and design-value on the demo store, run as a user runs
// tolvex-host: the table as the dialog loads it, a JSON round trip that stores nothing
// different, imports refused with the dialog's messages and nothing stored, and design
// values in every range of V-101.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/criteria_runs.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

using nlohmann::json;

// A demo store (V-101 with ranges 1 and 2 of its own, 3 to 5 from Plant@Global) that only
// the program has open.
class CriteriaCommands : public ::testing::Test {
protected:
    // googletest builds a new fixture and calls this for each test, so each test starts from a
    // freshly written demo store and may edit it freely. The ASSERT matters: a fatal failure in
    // SetUp keeps the test body from running on a store that was not made.
    void SetUp() override {
        // The store is closed in the test process first, because every read and write below goes
        // through a run of the program.
        KvStore_Close();
        store_ = temp.dir() + "/demo.db";
        ASSERT_EQ(Run({"store", "demo"}).exitCode, 0);
    }

    // Every command of a test gets the same store_, so what one run stores the next run reads.
    // Without input, nothing is given for standard input.
    ProgramResult Run(const std::vector<std::string>& args,
                      const std::optional<std::string>& input = std::nullopt) {
        return RunOnStore(store_, args, input);
    }

    // The units chosen here must be the ones criteria set is told to read, or the document is
    // refused; the two agree when both are left at english.
    json ShowJson(const std::string& name = "V-101", const std::string& units = "english") {
        return ShownPressureCriteria(store_, name, units);
    }

    // Taken before and after a command, this text is the proof that nothing was stored. It covers
    // V-101 only, but with the source of each value, so an inherited value that turned into an own
    // one shows up even if its number stayed the same.
    std::string StoreTsv() { return ShownAttributes(store_, "V-101"); }

    // criteria set of V-101 with the document on standard input.
    ProgramResult Set(const json& document, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"criteria", "set",    "V-101", "--kind",
                                      "pressure", "--from", "-"};
        // Extra options such as --check or --units go at the end, after the "-" that makes --from
        // read standard input.
        args.insert(args.end(), more.begin(), more.end());
        return Run(args, document.dump());
    }

    TempStore temp;
    std::string store_;
};

TEST_F(CriteriaCommands, ShowGivesTheLoadedTableWithOriginsAndUnits) {
    const json shown = ShowJson();
    EXPECT_EQ(shown["schema"], 1);
    EXPECT_EQ(shown["kind"], "pressure");
    EXPECT_EQ(shown["units"], "PSIA");
    // This has to be an ASSERT: indexing a const json array past its end is undefined, and the
    // lines below reach index 4.
    ASSERT_EQ(shown["ranges"].size(), 5U);
    const json& first = shown["ranges"][0];
    EXPECT_EQ(first["upper"]["value"], 75.0);
    EXPECT_EQ(first["upper"]["origin"], "own");
    EXPECT_EQ(first["upper"]["units"], "PSIA");
    EXPECT_EQ(first["a"]["units"], "%");
    // Indexes count from 0 and ranges from 1, so this is range 3, the first one V-101 takes from
    // Plant@Global.
    const json& third = shown["ranges"][2];
    EXPECT_EQ(third["lower"]["value"], 150.0);
    EXPECT_EQ(third["lower"]["origin"], "inherited");
    EXPECT_EQ(third["lower"]["from"]["name"], "Plant");
    EXPECT_EQ(third["lower"]["from"]["scope"], "Global");
    // The open end of the last range is blank: nothing is stored for it anywhere.
    EXPECT_TRUE(shown["ranges"][4]["upper"]["value"].is_null());
    // A blank keeps its value object: the value is null and the origin is "none", which differs
    // from the "default" that an object without criteria gets.
    EXPECT_EQ(shown["ranges"][4]["upper"]["origin"], "none");
}

TEST_F(CriteriaCommands, ShowGivesDefaultRangesWhereNoObjectHoldsCriteria) {
    // V-900 is added with no attributes, so its table can only be made of defaults, which the
    // document marks as a whole and value by value.
    ASSERT_EQ(Run({"store", "add", "V-900"}).exitCode, 0);
    const json shown = ShowJson("V-900");
    EXPECT_EQ(shown["defaults"], true);
    EXPECT_EQ(shown["ranges"][0]["lower"]["origin"], "default");
    EXPECT_EQ(shown["ranges"][0]["lower"]["value"], 0.0);
}

TEST_F(CriteriaCommands, ShowOfAnObjectNotStoredFails) {
    const ProgramResult result =
        Run({"criteria", "show", "V-999", "--kind", "pressure", "--format", "json"});
    // Exit code 1 means that a well-formed command could not be carried out; bad usage and
    // unreadable documents give 2.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no object 'V-999'"), std::string::npos) << result.err;
    // Standard output stays empty on failure, so a caller that parses it never gets half a
    // document.
    EXPECT_EQ(result.out, "");
}

TEST_F(CriteriaCommands, JsonRoundTripStoresNothingDifferent) {
    const std::string before = StoreTsv();
    // The metric pass is the harder one: the values are converted on the way out and back on the
    // way in, and must still count as unchanged against what is stored.
    for (const std::string units : {"english", "metric"}) {
        const ProgramResult set = Set(ShowJson("V-101", units), {"--units", units});
        EXPECT_EQ(set.exitCode, 0) << set.err;
        EXPECT_NE(set.out.find("nothing to store"), std::string::npos) << set.out;
    }
    // One comparison after the loop covers both passes, since neither may change the store.
    EXPECT_EQ(StoreTsv(), before);
}

// The forms of a criteria document that criteria set reads: as criteria show writes it,
// with where each value comes from as the `source` text that store show's schema 1 gave,
// and with bare numbers. Each, read back as shown, stores nothing.
struct DocumentForm {
    // This becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    // Changes the value object in place, and may replace it with something that is no object at
    // all.
    std::function<void(json& value)> rewrite; // applied to each value object
};

// WithParamInterface is used, not TestWithParam, because CriteriaCommands already brings in
// testing::Test and a second copy of that base would make the class ambiguous.
class ReadDocumentForm : public CriteriaCommands,
                         public ::testing::WithParamInterface<DocumentForm> {};

TEST_P(ReadDocumentForm, StoresNothingDifferent) {
    const std::string before = StoreTsv();
    json document = ShowJson();
    // The reference is not const, so the rewriting changes the document itself. All 5 x 4 = 20
    // values go through it, the blank upper limit of range 5 included.
    for (json& range : document["ranges"]) {
        for (const char* key : {"lower", "upper", "a", "b"}) {
            GetParam().rewrite(range[key]);
        }
    }
    const ProgramResult set = Set(document);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.out.find("nothing to store"), std::string::npos) << set.out << set.err;
    EXPECT_EQ(StoreTsv(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadDocumentForm,
    ::testing::Values(DocumentForm{"AsShown", [](json&) {}},
                      DocumentForm{"SourceText",
                                   [](json& value) {
                                       // The origin is copied before it is erased below. An
                                       // inherited value becomes, for example,
                                       // "inherited:Plant@Global", while the others keep the bare
                                       // word, such as "own" or "none".
                                       const std::string origin = value["origin"];
                                       value["source"] =
                                           origin == "inherited"
                                               ? "inherited:" +
                                                     value["from"]["name"].get<std::string>() +
                                                     "@" + value["from"]["scope"].get<std::string>()
                                               : origin;
                                       value.erase("origin");
                                       // Only inherited values are sure to have this key; erasing
                                       // a key that is absent does nothing.
                                       value.erase("from");
                                   }},
                      DocumentForm{"BareNumbers",
                                   [](json& value) {
                                       // The number is copied out first, as it is part of the
                                       // object about to be overwritten. The first upper limit
                                       // becomes plain 75.0 and the open end of range 5 becomes a
                                       // plain null.
                                       const json number = value["value"];
                                       value = number;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaCommands, SetStoresAChangedTableAsTheDialogsOkDoes) {
    json document = ShowJson();
    // Range 2 ends where range 3 starts, so both limits move from 150 to 140 together. Changing
    // one alone would be refused, because neighbouring ranges must meet.
    document["ranges"][1]["upper"]["value"] = 140.0;
    document["ranges"][2]["lower"]["value"] = 140.0;
    const ProgramResult set = Set(document);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const json shown = ShowJson();
    EXPECT_EQ(shown["ranges"][2]["lower"]["value"], 140.0);
    // OK after an edit stores all twenty values: the inherited ones become the object's.
    EXPECT_EQ(shown["ranges"][4]["a"]["origin"], "own");
    const std::string tsv = StoreTsv();
    // The columns are name, value, units and source, split by tabs. The two tabs in a row are an
    // empty units column, and 140.0 is written in its shortest form, 140.
    EXPECT_NE(tsv.find("DESIGN PRESSURE LOWER LIMIT RANGE 3\t140\t\town"), std::string::npos)
        << tsv;
    // The limits carry no units of their own in the store, so the base units are stored beside
    // them as an attribute of the object.
    EXPECT_NE(tsv.find("Design Pressure Base Units\tPSIA\t\town"), std::string::npos) << tsv;
}

TEST_F(CriteriaCommands, SetPrintsWarningsAndStoresBlankParametersAsZero) {
    json document = ShowJson();
    // Both parameters are blanked so that the warning names A and B. A blank parameter is only
    // warned about and the exit code stays 0, whereas a blank limit inside the table is refused.
    document["ranges"][1]["a"]["value"] = nullptr;
    document["ranges"][1]["b"]["value"] = nullptr;
    const ProgramResult set = Set(document);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The warning goes to standard error, never into what the command gives.
    EXPECT_NE(set.err.find("tolvex-host: warning: WARNING! Parameters A and B for Range 2 are "
                           "blank and will be set to 0.\n"),
              std::string::npos)
        << set.err;
    EXPECT_EQ(set.out.find("WARNING!"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("criteria stored"), std::string::npos) << set.out;
    const std::string tsv = StoreTsv();
    EXPECT_NE(tsv.find("DESIGN PRESSURE PARAMETER A RANGE 2\t0\t\town"), std::string::npos) << tsv;
}

// One refused import: what the document changes, and the dialog's message.
struct RefusedCase {
    const char* name;
    int range;       // from 1
    const char* key; // lower, upper, a, b
    // Held as json so that a case can give either a number or nullptr, which becomes a JSON null,
    // a blank cell.
    json value;
    const char* message;
};

class RefusedImport : public CriteriaCommands, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedImport, SaysWhatTheDialogSaysAndStoresNothing) {
    const RefusedCase& c = GetParam();
    const std::string before = StoreTsv();
    json document = ShowJson();
    // Only the number is replaced; the units and origin beside it stay as shown. The case counts
    // ranges from 1 and the array from 0.
    document["ranges"][c.range - 1][c.key]["value"] = c.value;
    // The same document goes through --check and then through a real set, so a check must refuse
    // with the same message and exit code as the set itself.
    for (const bool check : {true, false}) {
        const ProgramResult set =
            Set(document, check ? std::vector<std::string>{"--check"} : std::vector<std::string>{});
        EXPECT_EQ(set.exitCode, 1) << set.out;
        EXPECT_NE(set.err.find(std::string("tolvex-host: ") + c.message), std::string::npos)
            << set.err;
    }
    EXPECT_EQ(StoreTsv(), before);
}

// Each case changes one value. Range 1 is 0 to 75: a lower limit of 80 is above its end, while an
// upper limit of 70 is valid by itself but no longer meets range 2 at 75. Range 4 starting at 260
// leaves a gap after range 3, which ends at 250. Range 5 may stay open, but closing it at its own
// start of 400 is an error.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedImport,
    ::testing::Values(
        RefusedCase{"LowerMissing", 2, "lower", nullptr,
                    "ERROR! Range 2 Lower Limit does not have a value specified. Please correct."},
        RefusedCase{"UpperMissing", 3, "upper", nullptr,
                    "ERROR! Range 3 Upper Limit does not have a value specified. Please correct."},
        RefusedCase{"LowerAboveUpper", 1, "lower", 80.0,
                    "ERROR! Range 1 Lower Limit is Greater than the Upper Limit. Please correct."},
        RefusedCase{"LimitsEqual", 5, "upper", 400.0,
                    "ERROR! Range 5 Lower Limit and Upper Limit are equal. Please correct."},
        RefusedCase{"LowerNotPreviousUpper", 1, "upper", 70.0,
                    "ERROR! Range 1 Upper Limit does not equal Range 2 Lower Limit.  Please "
                    "correct."},
        RefusedCase{"UpperNotNextLower", 4, "lower", 260.0,
                    "ERROR! Range 3 Upper Limit does not equal Range 4 Lower Limit.  Please "
                    "correct."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaCommands, ABrokenDocumentIsBadUsage) {
    json document = ShowJson();
    // Erasing index 4 drops range 5. The document is still valid JSON but has four ranges, and
    // that counts as bad usage, exit code 2, not as a refused table.
    document["ranges"].erase(4);
    ProgramResult set = Set(document);
    EXPECT_EQ(set.exitCode, 2);
    EXPECT_NE(set.err.find("5 ranges"), std::string::npos) << set.err;
    // Run is called directly because Set writes out a json value and so cannot send text that is
    // not JSON.
    set = Run({"criteria", "set", "V-101", "--kind", "pressure", "--from", "-"}, "{");
    EXPECT_EQ(set.exitCode, 2);
    // The document is metric but no --units is given. It is refused rather than converted; the
    // round trip test passes the same document with --units metric and succeeds.
    set = Set(ShowJson("V-101", "metric"));
    EXPECT_EQ(set.exitCode, 2);
    EXPECT_NE(set.err.find("KPA"), std::string::npos) << set.err;
}

// design-value on V-101: 0-75 A -100 B 80; 75-150 A 8; 150-250 A 10; 250-400 A 5 B 12.5;
// 400 and up A 5 B 12.5.
struct DesignCase {
    const char* name;
    // Kept as text and passed on as it stands, so that the cases can cover exponents, signs and
    // blanks.
    const char* operating;
    int range;
    double design;
};

class DesignValue : public CriteriaCommands, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DesignValue, UsesTheRangeThatHoldsTheOperatingValue) {
    const DesignCase& c = GetParam();
    const ProgramResult result = Run({"design-value", "V-101", "--kind", "pressure", "--value",
                                      c.operating, "--format", "json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json value = json::parse(result.out);
    EXPECT_EQ(value["range"], c.range);
    // Compared within a few units in the last place, because results such as 120 x 1.08 have no
    // exact binary form.
    EXPECT_DOUBLE_EQ(value["design"].get<double>(), c.design);
}

// The design value is operating x (1 + A/100) + B. With A -100 range 1 gives its B whatever the
// input: 10 x 0 + 80 = 80. Range 4 gives 300 x 1.05 + 12.5 = 327.5. A boundary belongs to the
// range above it: 75 x 1.08 = 81 by range 2, where range 1 would give 80.
INSTANTIATE_TEST_SUITE_P(V101, DesignValue,
                         ::testing::Values(DesignCase{"FirstRange", "10", 1, 80.0},
                                           DesignCase{"SecondRange", "120", 2, 129.6},
                                           DesignCase{"ThirdRange", "200", 3, 220.0},
                                           DesignCase{"FourthRange", "300", 4, 327.5},
                                           DesignCase{"OnABoundary", "75", 2, 81.0},
                                           DesignCase{"OpenLastRange", "1000", 5, 1062.5},
                                           DesignCase{"WithExponent", "1.2e2", 2, 129.6},
                                           DesignCase{"WithSignAndBlanks", " +120 ", 2, 129.6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CriteriaCommands, DesignValueTextAndItsFailures) {
    ProgramResult result = Run({"design-value", "V-101", "--kind", "pressure", "--value", "120"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("= 129.6 PSIA\n"), std::string::npos) << result.out;

    // The first range starts at 0, so -5 has no range. Exit code 1 also shows that "-5" was taken
    // as the value of --value and not as an unknown option.
    result = Run({"design-value", "V-101", "--kind", "pressure", "--value", "-5"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("below the first range"), std::string::npos) << result.err;

    // A table that does not validate gives no design value, and says why.
    ASSERT_EQ(Run({"store", "set", "V-101", "DESIGN PRESSURE LOWER LIMIT RANGE 2", "70"}).exitCode,
              0);
    // store set wrote the limit without the checks of criteria set, so range 1 still ends at 75
    // while range 2 now starts at 70. The value 120 lies well inside range 2, yet the fault
    // between the ranges is enough to stop the command.
    result = Run({"design-value", "V-101", "--kind", "pressure", "--value", "120"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ERROR! Range 1 Upper Limit does not equal Range 2 Lower Limit."),
              std::string::npos)
        << result.err;
}

TEST_F(CriteriaCommands, StoreShowJsonHoldsWhatTsvHolds) {
    const ProgramResult result = Run({"store", "show", "V-101", "--format", "json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    EXPECT_EQ(document["schema"], 2);
    const std::vector<std::string> lines = Lines(StoreTsv());
    // Lines and attributes are paired by index below, so the counts must match first, and both
    // forms must list the attributes in the same order.
    ASSERT_EQ(document["attributes"].size(), lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const json& attribute = document["attributes"][index];
        const json& value = attribute["value"];
        // Splitting with getline on tabs keeps empty columns, so a value without units gives an
        // empty string and the source stays in its place.
        std::istringstream fields(lines[index]);
        std::string name, text, units, source;
        std::getline(fields, name, '\t');
        std::getline(fields, text, '\t');
        std::getline(fields, units, '\t');
        std::getline(fields, source, '\t');
        EXPECT_EQ(attribute["name"], name);
        // A number stored as one is a JSON number; tsv has its shortest text.
        if (value.is_number()) {
            // The text is turned back into a number, since 140.0 in JSON and 140 in tsv are the
            // same value written differently.
            EXPECT_EQ(value.get<double>(), std::stod(text)) << name;
        } else {
            EXPECT_EQ(value, text) << name;
        }
        EXPECT_EQ(attribute["units"], units) << name;
        // Where the value comes from, in the shape criteria show gives it too.
        const std::string origin = attribute["origin"];
        // The key must be there exactly when the value is inherited, neither missing then nor left
        // empty otherwise.
        EXPECT_EQ(attribute.contains("from"), origin == "inherited") << name;
        // Rebuilds the tsv form from the JSON parts. "from" is read only for inherited values,
        // because looking up an absent key in a const json is undefined.
        const std::string shownSource =
            origin == "inherited" ? "inherited:" + attribute["from"]["name"].get<std::string>() +
                                        "@" + attribute["from"]["scope"].get<std::string>()
                                  : origin;
        EXPECT_EQ(shownSource, source) << name;
    }
}

} // namespace
