// SPDX-License-Identifier: MIT
// The work of a key in a long entry: a key pressed in a cell or an edit box being edited,
// and the screen drawn after it, must measure as many graphemes whatever the entry's
// length, since the screen shows only a field's width of it. Before, every key split the
// whole entry into graphemes several times over, so that typing or pasting a long text
// took time that grew with the square of its length.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/terminal/test_terminal_fixtures.h"
#include "platform/terminal_text/terminal_text.h"

namespace {

using terminal_test::CriteriaLikeDialog;
using terminal_test::DeleteRangeLikeDialog;
using terminal_test::ScriptedTerminal;
using terminal_test::TerminalRun;
using terminal_test::TerminalTestModule;

// Where the entry is typed: a limit cell of the grid (range 3's upper limit), the last
// column of the grid, or the edit box of a Delete Range-like dialog, which has the focus
// when it opens.
struct EntryPlace {
    const char* name;
    friend void PrintTo(const EntryPlace& p, std::ostream* out) { *out << p.name; }
    bool grid;
    int rights; // from range 3's lower limit, where Shift+Tab and two Downs lead
};

const EntryPlace EntryPlaces[] = {
    {"LimitCell", true, 1},
    {"LastColumn", true, 3},
    {"EditBox", false, 0},
};

// The keys pressed once the entry is in, as a user edits a long text.
struct KeysCase {
    const char* name;
    friend void PrintTo(const KeysCase& c, std::ostream* out) { *out << c.name; }
    std::function<void(ScriptedTerminal&)> keys;
};

std::vector<KeysCase> KeysCases() {
    return {
        {"TypingAtTheEnd", [](ScriptedTerminal& t) { t.Type("1234567890123456789012345"); }},
        {"Backspaces", [](ScriptedTerminal& t) { t.Key(TerminalKey::Backspace, 25); }},
        {"CaretLeftThenTyping",
         [](ScriptedTerminal& t) { t.Key(TerminalKey::Left, 20).Type("98765"); }},
        {"HomeThenDeletes",
         [](ScriptedTerminal& t) { t.Key(TerminalKey::Home).Key(TerminalKey::Delete, 24); }},
        {"HomeRightsEnd",
         [](ScriptedTerminal& t) {
             t.Key(TerminalKey::Home).Key(TerminalKey::Right, 23).Key(TerminalKey::End);
         }},
    };
}

// The graphemes measured while the keys were handled and the screen drawn after each,
// with an entry of `length` digits typed into the place first.
std::uint64_t WorkOfKeys(const EntryPlace& place, const KeysCase& keys, std::size_t length) {
    TerminalTestModule module;
    TerminalRun run;
    CriteriaLikeDialog criteria;
    DeleteRangeLikeDialog deleteRange(5);
    std::string entry;
    for (std::size_t i = 0; i < length; ++i) {
        entry += static_cast<char>('1' + i % 9);
    }
    if (place.grid) {
        run.terminal.Key(TerminalKey::BackTab).Key(TerminalKey::Down, 2);
        run.terminal.Key(TerminalKey::Right, place.rights);
    }
    // One event with the whole entry, as a paste that arrived at once would be.
    run.terminal.Then(CTerminalEvent::Typed(entry));
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    run.terminal.Look([&before](const CCellBuffer&) { before = TerminalGraphemesMeasured(); });
    keys.keys(run.terminal);
    bool editing = false;
    run.terminal.Look([&](const CCellBuffer&) {
        after = TerminalGraphemesMeasured();
        editing = criteria.Grid() != nullptr && criteria.Grid()->IsEditing();
    });
    if (place.grid) {
        run.Run(criteria);
        EXPECT_TRUE(editing) << "the keys left the cell";
    } else {
        run.Run(deleteRange);
    }
    EXPECT_EQ(run.terminal.RemainingSteps(), 0u);
    return after - before;
}

class TerminalEntryWork : public ::testing::TestWithParam<std::tuple<EntryPlace, KeysCase>> {};

TEST_P(TerminalEntryWork, DoesNotGrowWithTheEntrysLength) {
    const auto& [place, keys] = GetParam();
    const std::uint64_t shortEntry = WorkOfKeys(place, keys, 60);
    const std::uint64_t longEntry = WorkOfKeys(place, keys, 60000);
    ASSERT_GT(shortEntry, 0u);
    // The same keys on the same screen: the same work, give or take what a different
    // part of the text shown makes (none here, all digits are one cell wide).
    EXPECT_LE(longEntry, shortEntry + shortEntry / 4)
        << "a key in an entry of 60000 characters measured " << longEntry
        << " graphemes, one in an entry of 60 " << shortEntry;
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalEntryWork,
                         ::testing::Combine(::testing::ValuesIn(EntryPlaces),
                                            ::testing::ValuesIn(KeysCases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
