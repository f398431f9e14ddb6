// SPDX-License-Identifier: MIT
// "store show" over stored texts that a terminal would obey: the readable table writes
// every control character and every byte that is not UTF-8 in a visible form, keeps other
// characters as they are and its columns lined up by display width; the tsv form writes
// the stored bytes as it always has. And what show says of a store it may not read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal_text/terminal_text.h"
#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/unprivileged_child.h"

namespace {

// Where a control byte, a C1 control or a byte that is not UTF-8 first stands in `text`
// (line feeds between lines are allowed); npos when there is none.
std::size_t FirstRawControl(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\n') || lead == 0x7F) {
                return at;
            }
            ++at;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || at + length > text.size()) {
            return at;
        }
        for (std::size_t next = 1; next < length; ++next) {
            if ((static_cast<unsigned char>(text[at + next]) & 0xC0U) != 0x80U) {
                return at;
            }
        }
        // Over-long forms, surrogates and the C1 controls U+0080 to U+009F.
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) ||
            (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F)) {
            return at;
        }
        at += length;
    }
    return std::string::npos;
}

// The display column at which `cell` starts in `line`.
int ColumnOf(const std::string& line, const std::string& cell) {
    const std::size_t at = line.find(cell);
    EXPECT_NE(at, std::string::npos) << cell << " in " << line;
    return TerminalTextWidth(std::string_view(line).substr(0, at == std::string::npos ? 0 : at));
}

struct ShownText {
    const char* label;
    std::string stored;
    std::string visible; // as the table shows it
    std::string tsv;     // as the tsv form writes it
};

// The odd text is stored in the parent's name, the attribute's name and its value, so
// that it reaches the NAME, VALUE and SOURCE columns of the table.
class StoreShowText : public ::testing::TestWithParam<ShownText> {
protected:
    void SetUp() override {
        const ShownText& c = GetParam();
        store.AddObject("P" + c.stored);
        store.AddObject("V-101", DefaultScope, ("P" + c.stored).c_str());
        store.SetText("P" + c.stored, "n" + c.stored, c.stored);
        store.SetText("V-101", "plain", "own");
        KvStore_Close();
    }

    ProgramResult Show(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"--store", store.path(), "store", "show", "V-101"};
        args.insert(args.end(), more.begin(), more.end());
        return RunHostProgram(args);
    }

    TempStore store;
};

TEST_P(StoreShowText, TableShowsItVisiblyAndInLine) {
    const ShownText& c = GetParam();
    const ProgramResult shown = Show();
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(FirstRawControl(shown.out), std::string::npos) << shown.out;

    const std::vector<std::string> lines = Lines(shown.out);
    ASSERT_EQ(lines.size(), 3U) << shown.out;
    const std::string& header = lines[0];
    const std::string& odd = lines[1]; // "n..." sorts before "plain"
    const std::string& plain = lines[2];
    EXPECT_EQ(odd.rfind("n" + c.visible + " ", 0), 0U) << odd;
    const std::string source = "inherited:P" + c.visible + "@" + DefaultScope;
    EXPECT_EQ(odd.substr(odd.size() - std::min(odd.size(), source.size())), source) << odd;

    EXPECT_EQ(ColumnOf(odd, "  " + c.visible + "  ") + 2, ColumnOf(header, "VALUE")) << odd;
    EXPECT_EQ(ColumnOf(plain, "  own") + 2, ColumnOf(header, "VALUE")) << plain;
    EXPECT_EQ(ColumnOf(odd, "inherited:"), ColumnOf(header, "SOURCE")) << odd;
    EXPECT_EQ(TerminalTextWidth(plain) - 3, ColumnOf(header, "SOURCE")) << plain;
}

TEST_P(StoreShowText, TsvWritesTheStoredBytesAsBefore) {
    const ShownText& c = GetParam();
    const ProgramResult shown = Show({"--format", "tsv"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_TRUE(shown.out == "n" + c.tsv + "\t" + c.tsv + "\t\tinherited:P" + c.tsv + "@" +
                                 DefaultScope + "\nplain\town\t\town\n")
        << shown.out;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoreShowText,
    ::testing::Values(
        ShownText{"escSequences", "\x1B[2J\x1B[31mred\x1B[0m", "\\x1b[2J\\x1b[31mred\\x1b[0m",
                  "\x1B[2J\x1B[31mred\x1B[0m"},
        ShownText{"windowTitle", "\x1B]0;owned\x07", "\\x1b]0;owned\\x07", "\x1B]0;owned\x07"},
        ShownText{"bell", "ring\x07", "ring\\x07", "ring\x07"},
        ShownText{"carriageReturn", "over\rwrite", "over\\x0dwrite", "over\\rwrite"},
        ShownText{"tab", "a\tb", "a\\x09b", "a\\tb"},
        ShownText{"lineFeed", "line 1\nline 2", "line 1\\x0aline 2", "line 1\\nline 2"},
        ShownText{"delete", "x\x7Fy", "x\\x7fy", "x\x7Fy"},
        ShownText{"c1ControlSequenceIntroducer",
                  "\xC2\x9B"
                  "2J",
                  "\\xc2\\x9b2J",
                  "\xC2\x9B"
                  "2J"},
        ShownText{"invalidUtf8", "a\xC3(b \x80 \xFE \xC0\xAF \xE2\x82",
                  "a\\xc3(b \\x80 \\xfe \\xc0\\xaf \\xe2\\x82",
                  "a\xC3(b \x80 \xFE \xC0\xAF \xE2\x82"},
        ShownText{"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\xED\xA0\x80"},
        ShownText{"backslashBeforeEscapeText", "\\x1b", "\\\\x1b", "\\\\x1b"},
        ShownText{"accented", "Druckbehälter é", "Druckbehälter é", "Druckbehälter é"},
        ShownText{"wideCjk", "設計圧力", "設計圧力", "設計圧力"},
        ShownText{"combiningMark", "Cafe\xCC\x81", "Cafe\xCC\x81", "Cafe\xCC\x81"}),
    [](const ::testing::TestParamInfo<ShownText>& info) { return std::string(info.param.label); });

TEST(StoreShowHelp, SaysHowTheTableShowsControlCharacters) {
    const ProgramResult help = RunHostProgram({"store", "show", "--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("\\xNN"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("ESC as \\x1b"), std::string::npos) << help.out;
}

// ---- a store in a folder the user may not write to ---------------------------------------

// Runs the program as a user that is not root (root may make files in any folder); the
// exit code and standard error it gave, or "skip" when this user may write to `folder`.
std::string ShowAsUnprivilegedUser(const std::string& folder,
                                   const std::vector<std::string>& args) {
    return InUnprivilegedChild([&folder, &args] {
        if (::access(folder.c_str(), W_OK) == 0) {
            return std::string("skip");
        }
        const ProgramResult shown = RunHostProgram(args);
        return std::to_string(shown.exitCode) + " " + shown.err;
    });
}

// Making a store there is no way out, so show names none: the reason says what to do.
TEST(StoreShowInReadOnlyFolder, SaysWhatToDoAndNamesNoWayToMakeAStore) {
    TempStore store;
    store.AddObject("V-101");
    KvStore_Close();
    ASSERT_EQ(::chmod(store.path().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(store.dir().c_str(), 0555), 0);
    const std::string before = ReadFileBytes(store.path());
    const std::string said =
        ShowAsUnprivilegedUser(store.dir(), {"--store", store.path(), "store", "show", "V-101"});
    ::chmod(store.dir().c_str(), 0700);
    ::chmod(store.path().c_str(), 0644);
    if (said == "skip") {
        GTEST_SKIP() << "this user may write to a folder of mode 0555";
    }
    EXPECT_EQ(said, "1 tolvex-host: cannot read " + store.path() +
                        ": reading it needs its shared-memory file store.db-shm and its log "
                        "store.db-wal beside it, and this user may not make files in " +
                        store.dir() +
                        "; make that folder writable, or copy the store to a folder you may "
                        "write to\n");
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
}

} // namespace
