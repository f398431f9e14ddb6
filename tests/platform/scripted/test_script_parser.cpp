// SPDX-License-Identifier: MIT
// The script reader: actions and their arguments, quoting and comments, and errors
// that name the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/script_parser.h"

namespace {

// One script line and the single action it must give. The test compares every field of expected
// except line and source.
struct GoodLineCase {
    const char* name;
    const char* line;
    ScriptAction expected; // line and source are checked separately
};

class ScriptGoodLine : public ::testing::TestWithParam<GoodLineCase> {};

// Fields not passed here keep the defaults of ScriptAction. Since the test compares them too, a
// case also checks that the parser fills nothing that its line does not mention.
ScriptAction Make(ScriptActionKind kind, unsigned row = 0, unsigned col = 0,
                  std::string text = {}) {
    ScriptAction action;
    action.kind = kind;
    action.row = row;
    action.col = col;
    action.text = std::move(text);
    return action;
}

// The direction is a flag and not text, so the text stays empty for both "up" and "down".
ScriptAction Spin(unsigned row, unsigned col, bool up) {
    ScriptAction action = Make(ScriptActionKind::Spin, row, col);
    action.up = up;
    return action;
}

// A button given by name leaves controlId at its default, as ClickId leaves buttonName. A click
// case thus checks that the parser fills the right one of the two.
ScriptAction ClickNamed(std::string name) {
    ScriptAction action = Make(ScriptActionKind::Click);
    action.buttonName = std::move(name);
    return action;
}

ScriptAction ClickId(int id) {
    ScriptAction action = Make(ScriptActionKind::Click);
    action.controlId = id;
    return action;
}

// The id goes into controlId, not into row, although it stands first on the line as a row does in
// "edit".
ScriptAction Set(int id, std::string text) {
    ScriptAction action = Make(ScriptActionKind::Set, 0, 0, std::move(text));
    action.controlId = id;
    return action;
}

TEST_P(ScriptGoodLine, ReadsTheActionAndItsArguments) {
    const GoodLineCase& c = GetParam();
    const std::vector<ScriptAction> actions = ParseScript(c.line);
    // The assertion ends the test on a wrong count, so actions[0] is not read from an empty
    // vector.
    ASSERT_EQ(actions.size(), 1u);
    const ScriptAction& got = actions[0];
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_EQ(got.row, c.expected.row);
    EXPECT_EQ(got.col, c.expected.col);
    EXPECT_EQ(got.up, c.expected.up);
    EXPECT_EQ(got.controlId, c.expected.controlId);
    EXPECT_EQ(got.buttonName, c.expected.buttonName);
    EXPECT_EQ(got.text, c.expected.text);
    // Each case is a one-line script, so the line is 1; counting from 1 over several lines has its
    // own test.
    EXPECT_EQ(got.line, 1);
}

// Unquoted text loses the blanks around it and keeps those inside: "  a  b  " gives "a  b". Quotes
// keep all blanks and are the way to give an empty text. A # begins a comment at the start of a
// word outside quotes, so "12#3" stays whole while "12 # the lower limit" gives "12".
INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptGoodLine,
    ::testing::Values(
        GoodLineCase{"EditRestOfLine", "edit 1 2 1,000.5",
                     Make(ScriptActionKind::Edit, 1, 2, "1,000.5")},
        GoodLineCase{"EditKeepsInnerBlanks", "edit 1 2   a  b  ",
                     Make(ScriptActionKind::Edit, 1, 2, "a  b")},
        GoodLineCase{"EditQuotedEmpty", "edit 3 4 \"\"", Make(ScriptActionKind::Edit, 3, 4, "")},
        GoodLineCase{"EditQuotedBlanks", "edit 3 4 \"  7 \"",
                     Make(ScriptActionKind::Edit, 3, 4, "  7 ")},
        GoodLineCase{"QuotedEscapes", R"(type "say \"hi\" \\ bye")",
                     Make(ScriptActionKind::Type, 0, 0, R"(say "hi" \ bye)")},
        GoodLineCase{"QuotedHash", "type \"# not a comment\"",
                     Make(ScriptActionKind::Type, 0, 0, "# not a comment")},
        GoodLineCase{"HashInsideAWord", "type 12#3", Make(ScriptActionKind::Type, 0, 0, "12#3")},
        GoodLineCase{"CommentAfterText", "type 12 # the lower limit",
                     Make(ScriptActionKind::Type, 0, 0, "12")},
        GoodLineCase{"CommentAfterQuote", "type \"12\"  # note",
                     Make(ScriptActionKind::Type, 0, 0, "12")},
        GoodLineCase{"Start", "start 5 1", Make(ScriptActionKind::Start, 5, 1)},
        GoodLineCase{"SpinUp", "spin 2 3 up", Spin(2, 3, true)},
        GoodLineCase{"SpinDown", "  spin 2 3 down  # again", Spin(2, 3, false)},
        GoodLineCase{"Escape", "escape", Make(ScriptActionKind::Escape)},
        GoodLineCase{"Dump", "\tdump\t", Make(ScriptActionKind::Dump)},
        GoodLineCase{"ClickOk", "click OK", ClickNamed("OK")},
        GoodLineCase{"ClickCancel", "click Cancel", ClickNamed("Cancel")},
        GoodLineCase{"ClickReset", "click Reset", ClickNamed("Reset")},
        GoodLineCase{"ClickPrint", "click Print", ClickNamed("Print")},
        GoodLineCase{"ClickAdd", "click Add", ClickNamed("Add")},
        GoodLineCase{"ClickDelete", "click Delete", ClickNamed("Delete")},
        GoodLineCase{"ClickId", "click 1003", ClickId(1003)},
        GoodLineCase{"Set", "set 1003 7", Set(1003, "7")},
        GoodLineCase{"SetQuotedEmpty", "set 1003 \"\"", Set(1003, "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParser, SkipsBlankAndCommentLinesAndCountsEveryLine) {
    const std::vector<ScriptAction> actions =
        ParseScript("# a scripted user\n\n   \nclick Add\r\n  # indented comment\ndump");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].kind, ScriptActionKind::Click);
    EXPECT_EQ(actions[0].line, 4);
    EXPECT_EQ(actions[1].kind, ScriptActionKind::Dump);
    EXPECT_EQ(actions[1].line, 6);
}

// Neither an empty text nor one made of blank lines and comments is an error.
TEST(ScriptParser, AnEmptyScriptHasNoActions) {
    EXPECT_TRUE(ParseScript("").empty());
    EXPECT_TRUE(ParseScript("\n\n# only comments\n").empty());
}

// The source is what a refusal names: the action as written, without the comment.
TEST(ScriptParser, KeepsTheActionAsWrittenWithoutItsComment) {
    // Blanks at both ends go, while the run of blanks inside "click   Reset" and the quotes around
    // "a b" stay, because source is not rebuilt from the parsed fields.
    const std::vector<ScriptAction> actions = ParseScript(
        "  click   Reset   # hidden for Global\nedit 1 1 \"a b\" # quoted\nset 1003 12  ");
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].source, "click   Reset");
    EXPECT_EQ(actions[1].source, "edit 1 1 \"a b\"");
    EXPECT_EQ(actions[2].source, "set 1003 12");
}

struct BadScriptCase {
    const char* name;
    const char* script;
    // The whole text of the exception, including the "line N: " in front.
    const char* message;
};

class ScriptBadLine : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(ScriptBadLine, IsAnErrorNamingTheLine) {
    const BadScriptCase& c = GetParam();
    try {
        ParseScript(c.script);
        // Reached when ParseScript accepts the script. FAIL records the failure and returns from
        // the test; it does not go through the catch below.
        FAIL() << "no error for: " << c.script;
    } catch (const ScriptParseError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptBadLine,
    ::testing::Values(
        BadScriptCase{"UnknownAction", "click OK\n\nclik OK", "line 3: unknown action 'clik'"},
        BadScriptCase{"ActionsAreLowerCase", "Dump", "line 1: unknown action 'Dump'"},
        BadScriptCase{"MissingRow", "edit", "line 1: 'edit' needs a row"},
        BadScriptCase{"MissingColumn", "start 1", "line 1: 'start' needs a column"},
        BadScriptCase{"MissingText", "edit 1 2", "line 1: 'edit' needs a text"},
        BadScriptCase{"OnlyACommentIsNoText", "type # nothing", "line 1: 'type' needs a text"},
        BadScriptCase{"BadRow", "edit x 2 5", "line 1: bad row 'x'"},
        BadScriptCase{"NegativeColumn", "start 1 -2", "line 1: bad column '-2'"},
        BadScriptCase{"RowTooLarge", "start 99999999999 1", "line 1: bad row '99999999999'"},
        BadScriptCase{"MissingDirection", "spin 1 1", "line 1: 'spin' needs a direction"},
        BadScriptCase{"BadDirection", "spin 1 1 sideways",
                      "line 1: bad direction 'sideways' (up or down)"},
        BadScriptCase{"MissingButton", "click", "line 1: 'click' needs a button"},
        BadScriptCase{"BadButton", "click Okay", "line 1: bad button 'Okay'"},
        BadScriptCase{"ButtonNamesKeepTheirCase", "click ok", "line 1: bad button 'ok'"},
        BadScriptCase{"ButtonIdTooLarge", "click 99999999999", "line 1: bad button '99999999999'"},
        BadScriptCase{"BadControlId", "set abc 5", "line 1: bad control id 'abc'"},
        BadScriptCase{"SetWithoutText", "set 1003", "line 1: 'set' needs a text"},
        BadScriptCase{"ExtraWord", "escape now", "line 1: unexpected 'now' after 'escape'"},
        BadScriptCase{"ExtraAfterClick", "click OK Cancel",
                      "line 1: unexpected 'Cancel' after 'click'"},
        BadScriptCase{"ExtraAfterQuote", "type \"a\" b", "line 1: unexpected 'b' after 'type'"},
        BadScriptCase{"TextGluedToQuote", "type \"a\"b", "line 1: text after the closing quote"},
        BadScriptCase{"Unterminated", "dump\ntype \"abc", "line 2: unterminated quoted text"},
        BadScriptCase{"BackslashAtEnd", "type \"abc\\", "line 1: unterminated quoted text"},
        BadScriptCase{"BadEscape", "type \"a\\nb\"", "line 1: bad escape '\\n' in quoted text"},
        BadScriptCase{"FirstBadLineWins", "clik\nclak", "line 1: unknown action 'clik'"}),
    [](const auto& info) { return std::string(info.param.name); });

// GetLine gives the number by itself, so a caller need not take it out of the message. The two
// good lines before "what" make it 3.
TEST(ScriptParser, TheErrorCarriesItsLineNumber) {
    try {
        ParseScript("dump\ndump\nwhat");
        FAIL();
    } catch (const ScriptParseError& error) {
        EXPECT_EQ(error.GetLine(), 3);
    }
}

} // namespace
