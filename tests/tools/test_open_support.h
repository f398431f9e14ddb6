// SPDX-License-Identifier: MIT
// The fixture of the tests of `tolvex-host open`: a store with criteria that only the
// program has open, scripts in files or on standard input, and ways to read the
// transcript and what an object holds afterwards.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs tolvex-host as RunHostProgram does, with `input` on its standard input.
ProgramResult RunHostProgramWithInput(const std::vector<std::string>& args,
                                      const std::string& input, const Environment& env = {});

// Whether `text` has lines that start with each of `prefixes`, in that order (other
// lines may stand between them).
testing::AssertionResult HasLinesInOrder(const std::string& text,
                                         const std::vector<std::string>& prefixes);

// One attribute as `store show --format tsv` gives it.
struct ShownAttribute {
    std::string value;
    std::string units;
    std::string source;
};
using ShownAttributes = std::map<std::string, ShownAttribute>;
ShownAttributes ParseTsv(const std::string& tsv);

// One range of stored criteria: four texts; an empty text stores an empty text.
struct RangeTexts {
    std::string lower, upper, paramA, paramB;
};

// The store of every test:
//   Plant@Global (user 1): pressure criteria in PSIA with the limits 0, 100, 200, 300,
//     400 and no end, temperature criteria in DEG F;
//   Tank, inheriting everything from Plant; Site@Common, inheriting from Plant;
//   "Design Criteria" of user 1, inheriting from Plant but for its own first upper
//   limit 7; "Design Criteria" of user 2, with pressure ranges of its own that start
//   with 0 to 42.
class OpenProgram : public testing::Test {
protected:
    OpenProgram();

    // Runs `tolvex-host --store STORE GLOBALS open ARGS --script FILE`, FILE holding
    // `script`.
    ProgramResult Open(const std::vector<std::string>& args, const std::string& script,
                       const std::vector<std::string>& globals = {}, const Environment& env = {});
    // The same with `--script -` and the script on standard input.
    ProgramResult OpenWithInput(const std::vector<std::string>& args, const std::string& script,
                                const std::vector<std::string>& globals = {});

    // What the object sees, after the program has run.
    ShownAttributes Show(const std::string& name, const std::string& scope = DefaultScope,
                         const std::string& user = "1");

    // Writes a script file into the test's folder; gives its path.
    std::string ScriptFile(const std::string& script, const std::string& name = "user.script");
    std::string Path(const std::string& name) const { return temp.dir() + "/" + name; }

    void StoreCriteria(const std::string& name, const std::string& kindWord,
                       const std::string& baseUnits, const std::vector<RangeTexts>& ranges,
                       const std::string& scope = DefaultScope, unsigned long user = 1);

    TempStore temp;
};

// The attribute names of the pressure criteria.
std::string PressureAttribute(const char* column, int range); // column: "LOWER LIMIT", ...
inline constexpr const char* PressureCount = "Number of Design Pressure Ranges";
inline constexpr const char* PressureBaseUnits = "Design Pressure Base Units";
