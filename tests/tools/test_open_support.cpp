// SPDX-License-Identifier: MIT
// The fixture of the `tolvex-host open` tests, and running the program with input.
#include "test_open_support.h"

#include <sstream>

#include <tolvex/host/store/kv_store.h>

// Builds the store that the open tests share in form, assembles command lines for the host program
// and turns its output into something a test can check. The constructor fills a temporary store
// and closes it; Open or OpenWithInput then runs a dialog on it, and Show runs the program again
// to read an object back through ParseTsv. HasLinesInOrder checks transcripts by line starts, so a
// test can leave out the details after them.
ProgramResult RunHostProgramWithInput(const std::vector<std::string>& args,
                                      const std::string& input, const Environment& env) {
    return RunHostProgram(args, env, input);
}

testing::AssertionResult HasLinesInOrder(const std::string& text,
                                         const std::vector<std::string>& prefixes) {
    const std::vector<std::string> lines = Lines(text);
    // The iterator moves only forward and steps past each match, so one line never serves two
    // prefixes: `end: ` given twice needs two such lines. An empty list of prefixes succeeds.
    auto line = lines.begin();
    for (const std::string& prefix : prefixes) {
        // rfind with position 0 can match only at the start of the line, which makes it a
        // starts-with test.
        while (line != lines.end() && line->rfind(prefix, 0) != 0) {
            ++line;
        }
        if (line == lines.end()) {
            return testing::AssertionFailure()
                   << "no line starting with '" << prefix << "' where expected in:\n"
                   << text;
        }
        ++line;
    }
    return testing::AssertionSuccess();
}

ShownAttributes ParseTsv(const std::string& tsv) {
    ShownAttributes attributes;
    for (const std::string& line : Lines(tsv)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) {
            fields.push_back(field);
        }
        // getline yields no field after a trailing tab, so a line with an empty last column gives
        // three fields. Padding to four keeps the indexes below valid.
        fields.resize(4);
        attributes[fields[0]] = ShownAttribute{fields[1], fields[2], fields[3]};
    }
    return attributes;
}

std::string PressureAttribute(const char* column, int range) {
    return std::string("DESIGN PRESSURE ") + column + " RANGE " + std::to_string(range);
}

OpenProgram::OpenProgram() {
    temp.AddObject("Plant", "Global");
    StoreCriteria("Plant", "PRESSURE", "PSIA",
                  {{"0", "100", "10", "0"},
                   {"100", "200", "10", "0"},
                   {"200", "300", "5", "10"},
                   {"300", "400", "5", "10"},
                   {"400", "", "5", "10"}},
                  "Global");
    StoreCriteria("Plant", "TEMPERATURE", "DEG F",
                  {{"-20", "150", "0", "50"},
                   {"150", "400", "0", "50"},
                   {"400", "650", "0", "40"},
                   {"650", "900", "0", "30"},
                   {"900", "", "0", "25"}},
                  "Global");
    temp.AddObject("Tank", DefaultScope, "Plant", "Global");
    temp.AddObject("Site", "Common", "Plant", "Global");
    temp.AddObject("Design Criteria", DefaultScope, "Plant", "Global");
    // This hides only Plant's 100 for the upper limit of range 1; range 2 still starts at the
    // inherited 100.
    temp.SetText("Design Criteria", PressureAttribute("UPPER LIMIT", 1), "7");
    // Same name but another user, hence a separate object. It has no parent, so it needs the full
    // pressure criteria stored below.
    temp.AddObject("Design Criteria", DefaultScope, nullptr, DefaultScope, 2);
    StoreCriteria("Design Criteria", "PRESSURE", "PSIA",
                  {{"0", "42", "1", "2"},
                   {"42", "84", "1", "2"},
                   {"84", "126", "1", "2"},
                   {"126", "168", "1", "2"},
                   {"168", "", "1", "2"}},
                  DefaultScope, 2);
    // Must follow the last write: the store is closed in this process before a test starts the
    // program on it.
    KvStore_Close();
}

// kindWord must be PRESSURE or TEMPERATURE. Any other word would name the count and base units as
// temperature but the range attributes by the word itself.
void OpenProgram::StoreCriteria(const std::string& name, const std::string& kindWord,
                                const std::string& baseUnits, const std::vector<RangeTexts>& ranges,
                                const std::string& scope, unsigned long user) {
    std::string kind = kindWord == "PRESSURE" ? "Pressure" : "Temperature";
    temp.SetNumber(name, "Number of Design " + kind + " Ranges", static_cast<double>(ranges.size()),
                   "", scope, user);
    temp.SetText(name, "Design " + kind + " Base Units", baseUnits, scope, user);
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const RangeTexts& range = ranges[index];
        const std::pair<const char*, const std::string*> columns[] = {
            {"LOWER LIMIT", &range.lower},
            {"UPPER LIMIT", &range.upper},
            {"PARAMETER A", &range.paramA},
            {"PARAMETER B", &range.paramB}};
        for (const auto& [column, text] : columns) {
            // Range numbers in the names start at 1: index 0 with PRESSURE and LOWER LIMIT gives
            // `DESIGN PRESSURE LOWER LIMIT RANGE 1`, the same name that PressureAttribute builds.
            temp.SetText(
                name, "DESIGN " + kindWord + " " + column + " RANGE " + std::to_string(index + 1),
                *text, scope, user);
        }
    }
}

ProgramResult OpenProgram::Open(const std::vector<std::string>& args, const std::string& script,
                                const std::vector<std::string>& globals, const Environment& env) {
    // Global options go before `open` and the form's own after it, for example `--store S --locale
    // de_DE open pressure --object Tank --script F`.
    std::vector<std::string> full{"--store", temp.path()};
    full.insert(full.end(), globals.begin(), globals.end());
    full.push_back("open");
    full.insert(full.end(), args.begin(), args.end());
    full.insert(full.end(), {"--script", ScriptFile(script)});
    return RunHostProgram(full, env);
}

ProgramResult OpenProgram::OpenWithInput(const std::vector<std::string>& args,
                                         const std::string& script,
                                         const std::vector<std::string>& globals) {
    std::vector<std::string> full{"--store", temp.path()};
    full.insert(full.end(), globals.begin(), globals.end());
    full.push_back("open");
    full.insert(full.end(), args.begin(), args.end());
    full.insert(full.end(), {"--script", "-"});
    return RunHostProgramWithInput(full, script);
}

ShownAttributes OpenProgram::Show(const std::string& name, const std::string& scope,
                                  const std::string& user) {
    const ProgramResult result =
        RunHostProgram({"--store", temp.path(), "store", "show", name, "--scope", scope, "--user",
                        user, "--format", "tsv"});
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return ParseTsv(result.out);
}

std::string OpenProgram::ScriptFile(const std::string& script, const std::string& name) {
    std::string path = Path(name);
    WriteFileBytes(path, script);
    return path;
}
