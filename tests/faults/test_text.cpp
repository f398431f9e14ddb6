// SPDX-License-Identifier: MIT
// Texts no one would type: 100 kB long, not UTF-8, full of control characters, in object
// names, attribute names and values. Each is stored and read back byte for byte, the text
// read into the 128-character buffer stays inside it, and the host program shows each
// attribute on one line of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>

namespace {

std::string Repeat(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

constexpr std::size_t HundredKB = std::size_t{100} * 1024;
// A lead byte without its continuation, lone continuation bytes, bytes never in UTF-8, an
// over-long slash, a sequence cut short.
const std::string InvalidUtf8 = "a\xC3(b \x80\xBF \xFE\xFF \xC0\xAF \xE2\x82 \xF0\x9F\x94";
// Every control character but NUL (a C text ends there), a terminal's clear-screen and
// title sequences, and DEL.
std::string ControlCharacters() {
    std::string text;
    for (char c = 1; c < 0x20; ++c) {
        text += c;
    }
    return text + "\x1B[2J\x1B]0;title\x07\x7F";
}

struct OddText {
    const char* label;
    std::string objectName;
    std::string attributeName;
    std::string value;
    bool validUtf8 = false; // the value
};

std::vector<OddText> OddTexts() {
    const std::string longUtf8 = Repeat("Druckbehälter Δp 設計圧力 ", HundredKB);
    const std::string everything = Repeat(InvalidUtf8 + ControlCharacters() + "ü", HundredKB);
    return {
        {"longValue", "V-101", "note", longUtf8, true},
        {"longAttributeName", "V-101", longUtf8, "1", true},
        {"longObjectName", longUtf8, "note", "1", true},
        {"invalidUtf8Value", "V-101", "note", InvalidUtf8},
        {"invalidUtf8Names", InvalidUtf8, InvalidUtf8 + " attribute", "1"},
        {"controlValue", "V-101", "note", ControlCharacters()},
        {"controlNames", ControlCharacters(), ControlCharacters() + " attribute", "1"},
        {"allAtOnce", everything, everything, everything},
    };
}

// The fields of a tsv line with \\, \t, \n and \r read back.
std::vector<std::string> TsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c != '\\' || at + 1 == line.size()) {
            fields.back() += c;
            continue;
        }
        const char escaped = line[++at];
        fields.back() += escaped == 't'   ? '\t'
                         : escaped == 'n' ? '\n'
                         : escaped == 'r' ? '\r'
                                          : escaped;
    }
    return fields;
}

// Parent holds the odd attribute; the odd object inherits it from Parent, and holds a
// plain attribute of its own.
class OddTextStore : public ::testing::TestWithParam<OddText> {
protected:
    void SetUp() override {
        const OddText& c = GetParam();
        store.AddObject("Parent");
        store.AddObject(c.objectName, DefaultScope, "Parent");
        store.SetText("Parent", c.attributeName, c.value);
        store.SetText(c.objectName, "plain", "own");
    }

    TempStore store;
};

TEST_P(OddTextStore, IsStoredAndReadBackByteForByte) {
    const OddText& c = GetParam();
    store.Reopen();
    CkvGenericObject object(1, c.objectName.c_str(), DefaultScope, 0, nullptr, 0);
    ASSERT_TRUE(object.Exists());
    CkvSlot slot(nullptr, 0);
    int inherited = 0;
    ASSERT_TRUE(object.GetValueWithInheritance(c.attributeName.c_str(), slot, &inherited));
    EXPECT_TRUE(std::string(slot.Text()) == c.value);
    EXPECT_TRUE(inherited);

    const std::optional<KvSeenAttribute> seen = store.Seen(c.objectName, c.attributeName);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->text == c.value);
    EXPECT_EQ(seen->sourceName, "Parent");

    // Written again by the object itself, as a save would, and read back the same.
    object.SetValue(c.attributeName.c_str(), c.value.c_str(), 0);
    ASSERT_TRUE(object.Commit());
    store.Reopen();
    EXPECT_TRUE(store.Seen(c.objectName, c.attributeName)->text == c.value);
}

TEST_P(OddTextStore, TheTextReadStaysInsideItsBuffer) {
    const OddText& c = GetParam();
    CkvGenericObject object(1, c.objectName.c_str(), DefaultScope, 0, nullptr, 0);
    // 128 characters for the read, then a guard the read must not touch.
    char buffer[128 + 64];
    std::memset(buffer, 0, 128);
    std::memset(buffer + 128, 'G', 64);
    ASSERT_TRUE(object.GetValueWithInheritance(c.attributeName.c_str(), buffer, nullptr));
    const std::size_t length = ::strnlen(buffer, 128);
    ASSERT_LT(length, 128U) << "the text is terminated inside the buffer";
    EXPECT_EQ(std::string(buffer + 128, 64), std::string(64, 'G'));
    EXPECT_EQ(c.value.compare(0, length, buffer, length), 0) << "the start of the value";
    if (c.value.size() <= 127) {
        EXPECT_EQ(length, c.value.size());
        return;
    }
    // Cut short by at most the bytes of one character.
    EXPECT_GE(length, 124U);
    if (c.validUtf8) {
        const auto next = static_cast<unsigned char>(c.value[length]);
        EXPECT_NE(next & 0xC0U, 0x80U) << "cut inside a character";
    }
}

TEST_P(OddTextStore, TheProgramShowsEachAttributeOnOneLine) {
    const OddText& c = GetParam();
    KvStore_Close();
    const ProgramResult shown =
        RunHostProgram({"--store", store.path(), "store", "show", c.objectName, "--format", "tsv"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.substr(0, 200);
    const std::vector<std::string> lines = Lines(shown.out);
    ASSERT_EQ(lines.size(), 2U);
    bool found = false;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = TsvFields(line);
        ASSERT_EQ(fields.size(), 4U);
        if (fields[0] == c.attributeName) {
            found = true;
            EXPECT_TRUE(fields[1] == c.value);
            EXPECT_TRUE(fields[3] == "inherited:Parent@" + std::string(DefaultScope));
        }
    }
    EXPECT_TRUE(found);

    // The table for people: a header and one line per attribute.
    const ProgramResult table =
        RunHostProgram({"--store", store.path(), "store", "show", c.objectName});
    ASSERT_EQ(table.exitCode, 0) << table.err.substr(0, 200);
    EXPECT_EQ(Lines(table.out).size(), 3U);
}

TEST_P(OddTextStore, TheProgramStoresItAsGiven) {
    const OddText& c = GetParam();
    KvStore_Close();
    const ProgramResult set = RunHostProgram(
        {"--store", store.path(), "store", "set", c.objectName, c.attributeName, c.value});
    ASSERT_EQ(set.exitCode, 0) << set.err.substr(0, 200);
    store.Reopen();
    const std::optional<KvSeenAttribute> seen = store.Seen(c.objectName, c.attributeName);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->inherited);
    EXPECT_TRUE(seen->text == c.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, OddTextStore, ::testing::ValuesIn(OddTexts()),
                         [](const ::testing::TestParamInfo<OddText>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
