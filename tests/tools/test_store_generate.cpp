// SPDX-License-Identifier: MIT
// "store generate", run as a child process: the store it makes, what it refuses (leaving
// the file as it was), its usage, and its progress, shown only on a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// A folder of its own, with no store open in the test process.
class GenerateCommand : public ::testing::Test {
protected:
    // The member temp is built before SetUp runs, so this close comes after whatever its
    // constructor opened. A test that needs the store in this process opens it again itself.
    void SetUp() override { KvStore_Close(); }

    std::string Path(const std::string& name) const { return temp.dir() + "/" + name; }

    ProgramResult Generate(const std::string& store, const std::vector<std::string>& more) {
        std::vector<std::string> args{"--store", store, "store", "generate"};
        args.insert(args.end(), more.begin(), more.end());
        return RunHostProgram(args);
    }

    std::string Show(const std::string& store, const std::string& name) {
        const ProgramResult shown =
            RunHostProgram({"--store", store, "store", "show", name, "--format", "tsv"});
        // An EXPECT, because an ASSERT returns without a value and this function must return text.
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        return shown.out;
    }

    TempStore temp;
};

TEST_F(GenerateCommand, NewStoreEndsWithTheWriteAheadLogAndNoJournalLeft) {
    const std::string store = Path("new.db");
    const ProgramResult made = Generate(store, {"--objects", "100", "--depth", "2"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_FALSE(std::filesystem::exists(store + "-journal"));
    RawStoreConnection raw(store);
    // SQLite keeps write-ahead logging as a property of the database file, so a fresh connection
    // sees the mode the child left.
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
    // At depth 2, 100 objects make 50 chains, and the 44 attributes of each root give 2200 rows.
    // The lower objects add none of their own.
    EXPECT_EQ(raw.QueryText("SELECT count(*) FROM attributes"), std::to_string(44 * 50));
}

// What a root's criteria look like through "store show": count, base units, twenty
// per-range values per kind, sorted by name.
constexpr const char* BottomOfChain2 =
    "DESIGN PRESSURE LOWER LIMIT RANGE 1\t0.000000\t\tinherited:chain2-1@Design Criteria\n"
    "DESIGN PRESSURE LOWER LIMIT RANGE 2\t30.000000\t\tinherited:chain2-1@Design Criteria\n";

TEST_F(GenerateCommand, MakesChainsWithCriteriaOnEachRoot) {
    const std::string store = Path("large.db");
    const ProgramResult made = Generate(store, {"--objects", "10", "--depth", "4"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.err, "") << "no progress when standard error is not a terminal";

    // Ten objects at depth 4 fill chain1 and chain2 with four each and leave two for chain3.
    // chain2-4 is three steps below its root, so the values seen here have passed down a whole
    // chain.
    const std::string bottom = Show(store, "chain2-4");
    // A backward search from position 0 can match at position 0 alone, so this checks that the
    // output begins with the two lines.
    EXPECT_EQ(bottom.rfind(BottomOfChain2, 0), 0U) << bottom;
    const std::vector<std::string> expected{
        "DESIGN PRESSURE UPPER LIMIT RANGE 5\t\t\tinherited:chain2-1@Design Criteria",
        "DESIGN PRESSURE PARAMETER A RANGE 1\t-100.000000\t\tinherited:chain2-1@Design Criteria",
        ("DESIGN TEMPERATURE LOWER LIMIT RANGE 1\t-460.000000\t\tinherited:chain2-1@Design "
         "Criteria"),
        "DESIGN TEMPERATURE PARAMETER B RANGE 5\t50.000000\t\tinherited:chain2-1@Design Criteria",
        "Design Pressure Base Units\tPSIA\t\tinherited:chain2-1@Design Criteria",
        "Design Temperature Base Units\tDEG F\t\tinherited:chain2-1@Design Criteria",
        "Number of Design Pressure Ranges\t5\t\tinherited:chain2-1@Design Criteria",
        "Number of Design Temperature Ranges\t5\t\tinherited:chain2-1@Design Criteria"};
    for (const std::string& line : expected) {
        EXPECT_NE(bottom.find(line + "\n"), std::string::npos) << line << "\n" << bottom;
    }
    // Pressure and temperature each have a count, base units and four values (two limits,
    // parameters A and B) for five ranges: 2 * (1 + 1 + 20) = 44.
    EXPECT_EQ(std::count(bottom.begin(), bottom.end(), '\n'), 44);
    // The root holds them itself; the short last chain has its root too.
    EXPECT_NE(Show(store, "chain1-1").find("Number of Design Pressure Ranges\t5\t\town\n"),
              std::string::npos);
    EXPECT_NE(Show(store, "chain3-2").find("inherited:chain3-1@Design Criteria"),
              std::string::npos);
    // chain3-3 would be the eleventh object. Show does not fit here, since it expects exit code 0.
    const ProgramResult past =
        RunHostProgram({"--store", store, "store", "show", "chain3-3", "--format", "tsv"});
    EXPECT_EQ(past.exitCode, 1);
}

TEST_F(GenerateCommand, FillsAnEmptyStore) {
    const ProgramResult made = Generate(temp.path(), {"--objects", "3"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // No depth was given, yet the third object is the root of a third chain, so the default depth
    // is 1.
    EXPECT_NE(Show(temp.path(), "chain3-1").find("Number of Design Temperature Ranges\t5\t\town"),
              std::string::npos);
}

struct RefusedFileCase {
    const char* label;
    const char* content; // null: a store holding one object
    const char* errHas;
};

class GenerateRefusesFile : public GenerateCommand,
                            public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(GenerateRefusesFile, WithOneLineAndTheFileUnchanged) {
    const RefusedFileCase& c = GetParam();
    if (c.content == nullptr) {
        std::string error;
        // SetUp closed the store, and AddObject needs it open. It is closed again before the bytes
        // are read, so the child and the comparison meet a file this process no longer holds open.
        ASSERT_TRUE(KvStore_Open(temp.path().c_str(), &error)) << error;
        temp.AddObject("Plant");
        KvStore_Close();
    } else {
        WriteFileBytes(temp.path(), c.content);
    }
    const std::string before = ReadFileBytes(temp.path());
    // These options are valid, so the refusal can come from the file alone, and the exit code is 1
    // where wrong usage gives 2.
    const ProgramResult result = Generate(temp.path(), {"--objects", "100", "--depth", "4"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of both files.
    EXPECT_TRUE(ReadFileBytes(temp.path()) == before) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, GenerateRefusesFile,
    ::testing::Values(RefusedFileCase{"storeWithObjects", nullptr, "holds objects already"},
                      RefusedFileCase{"textFile", "not a store\n", "is not a Tolvex store"},
                      RefusedFileCase{"emptyFile", "", "is an empty file"}),
    [](const ::testing::TestParamInfo<RefusedFileCase>& info) {
        return std::string(info.param.label);
    });

TEST_F(GenerateCommand, InAMissingFolderMakesNothing) {
    const std::string store = Path("no/such/large.db");
    const ProgramResult result = Generate(store, {"--objects", "10"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("No such file or directory"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(store));
}

struct UsageCase {
    const char* label;
    std::vector<std::string> args;
    const char* errHas;
};

class GenerateUsage : public GenerateCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(GenerateUsage, IsRefusedWithTheCommandsUsage) {
    // The folder exists, so a command that made its store before checking its arguments would
    // leave a file here for the last check to find.
    const std::string store = Path("large.db");
    const ProgramResult result = Generate(store, GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(GetParam().errHas), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Usage: tolvex-host store generate"), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(store));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, GenerateUsage,
    ::testing::Values(UsageCase{"noObjects", {}, "--objects is required"},
                      UsageCase{"zeroObjects", {"--objects", "0"}, "--objects"},
                      UsageCase{"negativeObjects", {"--objects", "-5"}, "--objects"},
                      UsageCase{"wordForObjects", {"--objects", "many"}, "--objects"},
                      UsageCase{"zeroDepth", {"--objects", "5", "--depth", "0"}, "--depth"},
                      UsageCase{"fractionDepth", {"--objects", "5", "--depth", "1.5"}, "--depth"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.label); });

TEST_F(GenerateCommand, HelpSaysHowObjectsAreNamed) {
    const ProgramResult result = RunHostProgram({"store", "generate", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("chainC-1 is the root of chain C"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("--depth"), std::string::npos);
}

// Runs the program with standard error on a terminal (a pseudo-terminal the test reads).
ProgramResult RunWithTerminalError(const std::vector<std::string>& args) {
    ProgramResult result;
    // Built before the fork, so the child has no memory to allocate between fork and exec.
    const ArgumentVector argv(TOLVEX_HOST_PROGRAM, args);
    int terminal = -1;
    // The child starts with the terminal as its standard input, output and error, and the parent
    // gets the other end in terminal. The null arguments leave the terminal's name unreported and
    // its settings and size at their defaults.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        ADD_FAILURE() << "cannot make a terminal";
        return result;
    }
    if (child == 0) {
        // If exec fails, _exit ends the child without running the test program's exit handlers or
        // flushing its copied output buffers; 127 is the shell's code for a command that could not
        // be found.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO); // only standard error stays on the terminal
        ::execv(argv.program(), argv.data());
        ::_exit(127);
    }
    char buffer[4096];
    // The output is read to its end before waitpid is called. A terminal buffers a limited amount,
    // so a child with much progress to write would block, and a parent already waiting for it
    // would never return.
    for (;;) {
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            result.err.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        break; // EIO once the child has closed the terminal
    }
    ::close(terminal);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal is reported as a shell does it: signal 9 gives 128 + 9 = 137,
    // which no test can mistake for success.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

TEST_F(GenerateCommand, ShowsProgressOnATerminal) {
    const std::string store = Path("large.db");
    const ProgramResult result = RunWithTerminalError(
        {"--store", store, "store", "generate", "--objects", "20000", "--depth", "8"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::size_t updates = 0;
    // Each update starts with a carriage return, which takes the cursor back to redraw the same
    // line. Searching on from at + 1 skips the match just counted. The "\r\n" a terminal makes of
    // a line break does not match, as the text must follow the "\r" directly.
    for (std::size_t at = result.err.find("\rstore generate: "); at != std::string::npos;
         at = result.err.find("\rstore generate: ", at + 1)) {
        ++updates;
    }
    // The closing 100% line counts as one update, so two or more means that something was shown
    // before the end.
    EXPECT_GE(updates, 2U) << "the line moves on while the objects are written\n" << result.err;
    EXPECT_NE(result.err.find("\rstore generate: 20000 of 20000 objects (100%)"), std::string::npos)
        << result.err;
}

} // namespace
