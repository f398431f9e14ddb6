// SPDX-License-Identifier: MIT
// Monkey runs: the seed, the time, random texts and lines, and the check of the store afterwards.
#include "support/monkey_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <utility>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// Drives a randomised test run and then compares what the store holds with a snapshot taken before
// it. MonkeyRun fixes its seed and deadline when it is built, and its random choices come from one
// engine, so a seed repeats a run only if the calls are made in the same order. MonkeyStoreOutcome
// reads every object's own attributes through the host program in its constructor, so it must be
// built before the actions it is to judge. Its later checks read them again and compare them by
// position.
std::uint64_t SeedFromEnvironment() {
    if (const char* text = std::getenv("TOLVEX_MONKEY_SEED"); text != nullptr && *text != '\0') {
        return std::strtoull(text, nullptr, 10);
    }
    std::random_device device;
    // The cast comes before the shift because a 32-bit value may not be shifted by 32. One draw
    // fills the upper half and the other the lower: draws of 1 and 2 give 4294967298.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::chrono::seconds DurationFromEnvironment() {
    if (const char* text = std::getenv("TOLVEX_MONKEY_SECONDS"); text != nullptr && *text != '\0') {
        const long seconds = std::strtol(text, nullptr, 10);
        // Text without a leading number reads as 0, so it falls through to the default just as
        // zero and negative values do.
        if (seconds > 0) {
            return std::chrono::seconds(seconds);
        }
    }
    return std::chrono::seconds(30);
}

// Pieces of texts: what users type, what they paste, and what nobody would.
const std::vector<std::string> TextPieces = {
    "0",       "1",      "7",      "42",     "150",    "-3",     "+2",       "0.5",
    "1e3",     "1e-300", "1e309",  "-0",     ".",      ",",      "1,5",      "1.000,5",
    " ",       "  ",     "\t",     "abc",    "x",      "NaN",    "inf",      "-inf",
    "\"",      "\\",     "\\\"",   "#",      " # ",    "'",      "%s%n",     "\u00E9",
    "e\u0301", "\u4E2D", "\u6587", "\u202F", "\u00A0", "\u200B", "\u202E",   "\U0001F600",
    "\x1b[2J", "\x07",   "\r",     "\x7f",   "\xC3",   "\xFF",   "\xE2\x82", "\u0085",
};

// The store tool's own attributes of an object, one a line: NAME TAB VALUE TAB UNITS TAB
// SOURCE, only those whose source is "own".
std::map<std::string, std::string> OwnAttributes(const std::string& shown) {
    std::map<std::string, std::string> own;
    for (const std::string& line : Lines(shown)) {
        // The name ends at the first tab and the source starts after the last, so the value and
        // units stay together. In "A TAB 5 TAB mm TAB own" the tabs in question are at 1 and 6,
        // and the 4 characters from 2 on, "5 TAB mm", are kept. A change of units alone therefore
        // counts as a change.
        const std::size_t name = line.find('\t');
        const std::size_t source = line.rfind('\t');
        if (name == std::string::npos || source == name || line.substr(source + 1) != "own") {
            continue;
        }
        own.emplace(line.substr(0, name), line.substr(name + 1, source - name - 1));
    }
    return own;
}

// The names a stored OK writes for a kind (of the cells the object holds itself): four per
// range, the count and the base units.
struct CriteriaNames {
    // Passed to the host program as `--kind` and used in the failure messages.
    const char* kind;
    const char* word; // as the range attributes spell it
    const char* titled;
};
constexpr CriteriaNames Kinds[] = {
    {"pressure", "PRESSURE", "Pressure"},
    {"temperature", "TEMPERATURE", "Temperature"},
};

// Builds 4 x 5 + 2 = 22 names for a kind, such as "DESIGN PRESSURE LOWER LIMIT RANGE 1". All five
// ranges are listed whatever count the object stores, so leftovers of a range beyond that count
// are compared too.
std::vector<std::string> NamesOf(const CriteriaNames& kind) {
    std::vector<std::string> names;
    for (const char* part : {"LOWER LIMIT", "UPPER LIMIT", "PARAMETER A", "PARAMETER B"}) {
        for (int range = 1; range <= 5; ++range) {
            names.push_back(std::string("DESIGN ") + kind.word + " " + part + " RANGE " +
                            std::to_string(range));
        }
    }
    names.push_back(std::string("Number of Design ") + kind.titled + " Ranges");
    names.push_back(std::string("Design ") + kind.titled + " Base Units");
    return names;
}

// Names the object lacks are left out rather than mapped to empty text, so an empty result means
// the object holds nothing of that kind itself.
std::map<std::string, std::string> Only(const std::map<std::string, std::string>& attributes,
                                        const std::vector<std::string>& names) {
    std::map<std::string, std::string> kept;
    for (const std::string& name : names) {
        if (const auto found = attributes.find(name); found != attributes.end()) {
            kept.insert(*found);
        }
    }
    return kept;
}

std::vector<std::string> ObjectArgs(const MonkeyObject& object) {
    return {"--scope", object.scope, "--user", std::to_string(object.user)};
}

std::string Describe(const MonkeyObject& object) {
    return object.name + "@" + object.scope + " (user " + std::to_string(object.user) + ")";
}

} // namespace

// ---- the run ----

MonkeyRun::MonkeyRun()
    : seed_(SeedFromEnvironment()), duration_(DurationFromEnvironment()),
      end_(std::chrono::steady_clock::now() + duration_), engine_(seed_) {
    // std::endl flushes, so the seed is already out if a later action brings the process down.
    std::cout << "monkey seed: " << seed_ << std::endl;
    ::testing::Test::RecordProperty("monkey_seed", std::to_string(seed_));
}

// The time runs from construction, so whatever a test prepares after that uses it up. The steady
// clock keeps changes of the system time from moving the deadline.
bool MonkeyRun::TimeLeft() const {
    return std::chrono::steady_clock::now() < end_;
}

std::size_t MonkeyRun::Below(std::size_t count) {
    // A count of 0 would wrap round to the largest size_t, so Pick needs a list that is not empty.
    // The standard leaves the distribution's algorithm to the library, so a seed is sure to repeat
    // its numbers only with the same standard library.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine_);
}

int MonkeyRun::Between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(engine_);
}

bool MonkeyRun::Chance(double p) {
    return std::bernoulli_distribution(p)(engine_);
}

// Usually joins 1 to 4 pieces, with a chance of 8% 100 to 3099, and with 1% as many as `longest`.
// No piece is empty, so that last number always suffices to fill the text to its limit.
std::string MonkeyRun::Text(std::size_t longest) {
    std::size_t pieces = 1 + Below(4);
    if (Chance(0.08)) {
        pieces = 100 + Below(3000);
    }
    if (Chance(0.01)) {
        pieces = longest;
    }
    std::string text;
    while (text.size() < longest && pieces-- > 0) {
        text += Pick(TextPieces);
    }
    // The last piece may overshoot: with a limit of 5, "150" and "1e-300" become "1501e". The cut
    // counts bytes, so it can split a multi-byte character.
    return text.size() > longest ? text.substr(0, longest) : text;
}

std::string MonkeyRun::Lines(std::size_t longest) {
    const std::size_t lines = 2 + Below(5);
    std::string text;
    for (std::size_t line = 0; line < lines && text.size() < longest; ++line) {
        if (line > 0) {
            text += Chance(0.2) ? "\r\n" : "\n";
        }
        // The line break just added may have reached or passed the limit, and the subtraction
        // would then wrap. With a limit of 10 and 9 bytes used, "\r\n" makes 11, no text follows,
        // and the final cut leaves the carriage return alone.
        if (text.size() < longest) {
            text += Text(longest - text.size());
        }
    }
    return text.size() > longest ? text.substr(0, longest) : text;
}

// ---- the store afterwards ----

MonkeyStoreOutcome::MonkeyStoreOutcome(std::string store, std::vector<MonkeyObject> objects)
    : store_(std::move(store)), objects_(std::move(objects)) {
    // Reads the member, since the parameter has been moved from. The snapshots keep the order of
    // the objects, so index i means the same object in both lists.
    for (const MonkeyObject& object : objects_) {
        before_.push_back(OwnOf(object));
    }
}

std::map<std::string, std::string> MonkeyStoreOutcome::OwnOf(const MonkeyObject& object) const {
    std::vector<std::string> args = {"--store", store_, "store", "show", object.name};
    for (std::string& arg : ObjectArgs(object)) {
        args.push_back(std::move(arg));
    }
    args.insert(args.end(), {"--format", "tsv"});
    const ProgramResult shown = RunHostProgram(args);
    // A failed expectation does not stop the test, and whatever was printed is still parsed, so a
    // comparison may report a second failure for the same object.
    EXPECT_EQ(shown.exitCode, 0) << Describe(object) << " cannot be shown: " << shown.err;
    return OwnAttributes(shown.out);
}

// Compares all own attributes, not just the criteria names that Check looks at, and stops at the
// first object that differs.
bool MonkeyStoreOutcome::Unchanged() const {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (OwnOf(objects_[i]) != before_[i]) {
            return false;
        }
    }
    return true;
}

// Counts tables, not objects: an object whose pressure and temperature criteria both changed adds
// 2. Failures are recorded without ending the loop, so one call reports on all the objects.
std::size_t MonkeyStoreOutcome::Check(const std::string& when) const {
    std::size_t changed = 0;
    const ProgramResult check = RunHostProgram({"--store", store_, "store", "check"});
    EXPECT_EQ(check.exitCode, 0) << when << ": the store is not sound: " << check.err;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const MonkeyObject& object = objects_[i];
        const std::map<std::string, std::string> now = OwnOf(object);
        for (const CriteriaNames& kind : Kinds) {
            const std::vector<std::string> names = NamesOf(kind);
            const std::map<std::string, std::string> table = Only(now, names);
            if (table == Only(before_[i], names)) {
                continue;
            }
            // Counted before the table is looked at, so removed and unreadable tables are included
            // in the result.
            ++changed;
            if (table.empty()) {
                continue;
            }
            // The table as the dialog loads it must pass the dialog's own checks.
            std::vector<std::string> show = {"--store", store_,    "criteria", "show", object.name,
                                             "--kind",  kind.kind, "--format", "json"};
            for (std::string& arg : ObjectArgs(object)) {
                show.push_back(std::move(arg));
            }
            const ProgramResult shown = RunHostProgram(show);
            // Tested by hand rather than with an expectation, so that the output of a failed show
            // is not passed on to the check below.
            if (shown.exitCode != 0) {
                ADD_FAILURE() << when << ": the " << kind.kind << " table of " << Describe(object)
                              << " cannot be read: " << shown.err;
                continue;
            }
            const ProgramResult checked = RunHostProgram(
                {"criteria", "set", object.name, "--kind", kind.kind, "--from", "-", "--check"}, {},
                shown.out);
            EXPECT_EQ(checked.exitCode, 0)
                << when << ": the stored " << kind.kind << " table of " << Describe(object)
                << " does not pass the dialog's checks: " << checked.out << checked.err;
        }
    }
    return changed;
}
