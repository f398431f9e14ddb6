// SPDX-License-Identifier: MIT
// Editing keys on a text with a caret: characters go in at the caret, Backspace and
// Delete take whole graphemes (a letter with its combining mark, a wide character, a
// digit-group symbol), and the caret keys stay within the text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal/terminal_text_editing.h"

namespace {

struct EditingCase {
    const char* name;
    friend void PrintTo(const EditingCase& c, std::ostream* out) { *out << c.name; }
    std::string text;
    std::size_t caret;
    std::vector<CTerminalEvent> keys;
    std::string edited;
    std::size_t caretAfter;
};

class TerminalTextEditing : public ::testing::TestWithParam<EditingCase> {};

TEST_P(TerminalTextEditing, KeepsGraphemesWhole) {
    const EditingCase& c = GetParam();
    CTerminalCaret caret;
    caret.Set(c.text, c.caret);
    CTerminalEditedText edited = CTerminalEditedText::Of(c.text, caret);
    for (const CTerminalEvent& key : c.keys) {
        EXPECT_TRUE(ApplyEditingKey(edited, key));
    }
    EXPECT_EQ(edited.Text(), c.edited);
    EXPECT_EQ(edited.caret, c.caretAfter);
}

CTerminalEvent Key(TerminalKey key) {
    return CTerminalEvent::Key(key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalTextEditing,
    ::testing::Values(
        EditingCase{"TypeAtTheCaret", "115", 1, {CTerminalEvent::Typed("2")}, "1215", 2},
        EditingCase{"BackspaceTakesTheMarkWithItsLetter",
                    "Cafe\u0301",
                    4,
                    {Key(TerminalKey::Backspace)},
                    "Caf",
                    3},
        EditingCase{"DeleteTakesAWideCharacter",
                    "\u4E2D\u6587",
                    0,
                    {Key(TerminalKey::Delete)},
                    "\u6587",
                    0},
        EditingCase{"BackspaceTakesTheDigitGroupSymbol",
                    "1\u202F000",
                    2,
                    {Key(TerminalKey::Backspace)},
                    "1000",
                    1},
        EditingCase{"BackspaceAtTheStart", "15", 0, {Key(TerminalKey::Backspace)}, "15", 0},
        EditingCase{"DeleteAtTheEnd", "15", 2, {Key(TerminalKey::Delete)}, "15", 2},
        EditingCase{"CaretStaysInside",
                    "15",
                    1,
                    {Key(TerminalKey::Left), Key(TerminalKey::Left), Key(TerminalKey::Right),
                     Key(TerminalKey::Right), Key(TerminalKey::Right)},
                    "15",
                    2},
        EditingCase{"HomeAndEnd",
                    "15",
                    1,
                    {Key(TerminalKey::Home), CTerminalEvent::Typed("-"), Key(TerminalKey::End),
                     CTerminalEvent::Typed("0")},
                    "-150",
                    4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalTextEditing, OtherKeysEditNothing) {
    CTerminalCaret caret;
    CTerminalEditedText edited = CTerminalEditedText::Of("15", caret);
    EXPECT_EQ(edited.caret, 2u); // a caret never placed stands at the end
    EXPECT_FALSE(ApplyEditingKey(edited, CTerminalEvent::Key(TerminalKey::Up)));
    EXPECT_FALSE(ApplyEditingKey(edited, CTerminalEvent::Click(1, 1)));
    EXPECT_EQ(edited.Text(), "15");
}

TEST(TerminalCaret, FollowsItsTextOnly) {
    CTerminalCaret caret;
    caret.Set("115", 1);
    EXPECT_EQ(caret.Place("115"), 1u);
    // The text changed by other means (a spin arrow): the caret goes to its end.
    EXPECT_EQ(caret.Place("116"), 3u);
    caret.Set("115", 9);
    EXPECT_EQ(caret.Place("115"), 3u);
}

} // namespace
