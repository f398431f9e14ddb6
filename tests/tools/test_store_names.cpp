// SPDX-License-Identifier: MIT
// `store names` on both engines: every object's name once (names that several scopes or
// user instances share, names with blanks and accents), in the order of their bytes, a
// name with a line break left out; and the completions offering these names from the
// store the command line names, as bash and fish run them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

class StoreNames : public ::testing::TestWithParam<StoreEngine> {
protected:
    // gtest sets the parameter before it builds the fixture, so GetParam can already be used here
    // to choose the engine of the store.
    StoreNames() : temp(GetParam()) {}

    TempStore temp;
};

TEST_P(StoreNames, ListsEveryNameOnceInByteOrder) {
    // Eight objects go in. The three called Plant give one line and the name with a line break
    // gives none, which leaves the five names expected below.
    temp.AddObject("Plant", "Global");
    temp.AddObject("Plant", DefaultScope);
    temp.AddObject("Plant", DefaultScope, nullptr, DefaultScope, 2);
    temp.AddObject("V-101", DefaultScope, "Plant", "Global");
    temp.AddObject("Area 100");
    temp.AddObject("Überlauf");
    temp.AddObject("area 2");
    // The output has one name to a line, so this one would read as two objects, "two" and "lines".
    temp.AddObject("two\nlines");
    KvStore_Close();

    const ProgramResult result = RunHostProgram({"--store", temp.path(), "store", "names"});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Capitals come before small letters in byte order, so "V-101" precedes "area 2". The first
    // byte of "Ü" in UTF-8 is 0xC3, above all ASCII, so "Überlauf" is last.
    EXPECT_EQ(result.out, "Area 100\nPlant\nV-101\narea 2\nÜberlauf\n");
}

TEST_P(StoreNames, OfAStoreThatIsNotThereFailsInOneLine) {
    const std::string missing = temp.dir() + "/missing.db";
    const ProgramResult result = RunHostProgram({"--store", missing, "store", "names"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreNames, ::testing::ValuesIn(BothEngines), EngineCaseName);

// A line typed with {store} for the demo store's file, and the names a completion offers;
// the store named on the line, or else by TOLVEX_STORE.
struct NameCase {
    const char* name;
    const char* typed;
    bool storeInEnvironment;
    std::vector<std::string> bash; // as bash inserts them, quoted
    std::vector<std::string> fish;
};

class NameCompletion : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        store_ = temp.dir() + "/demo.db";
        // A failed ASSERT in SetUp keeps the test body from running, so no completion is tried
        // against a store that was not made.
        ASSERT_EQ(RunHostProgram({"--store", store_, "store", "demo"}).exitCode, 0);
    }

    // The line as typed, the program by the build's path (the completions run the
    // program the line names).
    std::string Typed() const {
        std::string typed = GetParam().typed;
        const std::size_t at = typed.find("{store}");
        if (at != std::string::npos) {
            // 7 is the length of "{store}". A line without the placeholder stays as typed.
            typed.replace(at, 7, store_);
        }
        // The cut starts at the first blank and keeps it, so "tolvex-host store show P" becomes
        // the built program's path followed by " store show P".
        return TOLVEX_HOST_PROGRAM + typed.substr(typed.find(' '));
    }

    std::vector<std::pair<std::string, std::string>> Environment() const {
        if (GetParam().storeInEnvironment) {
            return {{"TOLVEX_STORE", store_}};
        }
        return {};
    }

    // Takes a copy, so the caller's list keeps its order. Comparing sorted lists ignores the order
    // of the offers but still catches a missing, extra or repeated name.
    static std::vector<std::string> Sorted(std::vector<std::string> words) {
        std::sort(words.begin(), words.end());
        return words;
    }

    TempStore temp;
    std::string store_;
};

TEST_P(NameCompletion, BashOffersTheStoresNames) {
    const std::string typed = Typed();
    std::string array;
    std::size_t count = 0;
    // Cuts the line at each blank and puts every word in single quotes for a bash array, so the
    // paths put into the line must hold no blank or single quote. The break skips the last
    // increment, so count ends as the index of the last word: 3 for a program followed by "store
    // show P".
    for (std::size_t start = 0;; ++count) {
        const std::size_t blank = typed.find(' ', start);
        array += " '" + typed.substr(start, blank - start) + "'";
        if (blank == std::string::npos) {
            break;
        }
        start = blank + 1;
    }
    // Sets by hand what bash sets before it calls a completion function: the words and the index
    // of the one being completed. The function leaves its offers in COMPREPLY, printed one to a
    // line.
    const std::string script = std::string("source ") + TOLVEX_HELP_DIR +
                               "/tolvex-host.bash; COMP_WORDS=(" + array +
                               "); COMP_CWORD=" + std::to_string(count) +
                               "; _tolvex_host; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const ProgramResult result = RunProgram("bash", {"-c", script}, Environment());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> offered;
    for (const std::string& line : Lines(result.out)) {
        // With no offers, printf still prints one empty line, which is dropped here. Options
        // offered beside the names start with "-" and are left out too.
        if (!line.empty() && line.rfind("-", 0) != 0) {
            offered.push_back(line);
        }
    }
    EXPECT_EQ(Sorted(offered), Sorted(GetParam().bash)) << result.out;
}

TEST_P(NameCompletion, FishOffersTheStoresNames) {
    // A trial run that does nothing shows whether fish can be started; without it the test is
    // skipped, not failed.
    if (RunProgram("fish", {"-c", "true"}).exitCode != 0) {
        GTEST_SKIP() << "fish is not installed";
    }
    const std::string script = std::string("source ") + TOLVEX_HELP_DIR +
                               "/tolvex-host.fish; complete -C '" + Typed() + "'";
    const ProgramResult result = RunProgram("fish", {"-c", script}, Environment());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> offered;
    for (const std::string& line : Lines(result.out)) {
        if (!line.empty() && line.rfind("-", 0) != 0) {
            // fish may print a description after a tab. Without a tab, find gives npos and substr
            // keeps the whole line.
            offered.push_back(line.substr(0, line.find('\t')));
        }
    }
    EXPECT_EQ(Sorted(offered), Sorted(GetParam().fish)) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, NameCompletion,
    ::testing::Values(NameCase{"StoreOnTheLine",
                               "tolvex-host --store {store} criteria show V",
                               false,
                               {"V-101", "V-102"},
                               {"V-101", "V-102"}},
                      NameCase{"StoreInTheEnvironment",
                               "tolvex-host store show P",
                               true,
                               {"P-201", "Plant"},
                               {"P-201", "Plant"}},
                      NameCase{"NameWithABlank",
                               "tolvex-host --store {store} open pressure --object A",
                               false,
                               {"Area\\ 100"},
                               {"Area 100"}},
                      NameCase{"Parent",
                               "tolvex-host --store {store} store add X --parent D",
                               false,
                               {"Design\\ Criteria"},
                               {"Design Criteria"}},
                      NameCase{"NoStoreOffersNoName", "tolvex-host design-value V", false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
