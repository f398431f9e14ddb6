// SPDX-License-Identifier: MIT
// Store files that cannot be used as they are: every command of the host program says why
// in one line and leaves the file, and the folder, as they were; a store file the user may
// only read can still be read, and a save to it is refused with the reason; a log left
// beside a sound store by something else does not harm it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_store.h"
#include "support/unprivileged_child.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// ---- every command on every kind of bad file --------------------------------------------

// Each maker turns `path` (a store made and closed, holding V-101) into a bad file.
using FileMaker = void (*)(const std::string& path);

void MakeEmpty(const std::string& path) {
    WriteFileBytes(path, "");
}

void MakeText(const std::string& path) {
    WriteFileBytes(path, "V-101: design pressure 150 PSIG\n");
}

// The first half of a store of many pages, as a copy cut short leaves it.
void MakeTruncated(const std::string& path) {
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(KvStore_Create(path.c_str(), &error)) << error;
    KvGenerateChainsPlan plan;
    plan.objectCount = 2000;
    plan.depth = 4;
    plan.scope = DefaultScope;
    plan.namePrefix = "chain";
    plan.rootAttributes.push_back(KvGeneratedAttribute{"value", false, 0.0, "", "1.000000"});
    ASSERT_TRUE(KvStore_GenerateChains(plan, nullptr, nullptr, &error)) << error;
    KvStore_Close();
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 16 * 4096U);
    WriteFileBytes(path, bytes.substr(0, bytes.size() / 2 / 4096 * 4096));
}

void MakeOtherDatabase(const std::string& path) {
    std::filesystem::remove(path);
    RawStoreConnection other(path, true);
    other.Exec("CREATE TABLE readings (tag TEXT, value REAL); INSERT INTO readings VALUES "
               "('PT-101', 150.0);");
}

// A header whose first bytes are right and whose page size is not a power of two.
void MakeBadHeader(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 100U);
    bytes[16] = 0x12;
    bytes[17] = 0x34;
    WriteFileBytes(path, bytes);
}

struct BadFile {
    const char* label;
    FileMaker make;
};

struct Command {
    const char* label;
    std::vector<std::string> args; // after --store FILE
};

class CommandOnBadFile : public ::testing::TestWithParam<std::tuple<BadFile, Command>> {};

TEST_P(CommandOnBadFile, SaysWhyInOneLineAndChangesNothing) {
    const auto& [file, command] = GetParam();
    TempStore store;
    store.AddObject("V-101");
    KvStore_Close();
    ASSERT_NO_FATAL_FAILURE(file.make(store.path()));
    KvStore_Close();
    const std::string before = ReadFileBytes(store.path());
    const std::set<std::string> filesBefore = FilesIn(store.dir());

    std::vector<std::string> args{"--store", store.path()};
    args.insert(args.end(), command.args.begin(), command.args.end());
    const ProgramResult result = RunHostProgram(args);
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.err.rfind("tolvex-host: ", 0), 0U) << result.err;
    EXPECT_NE(result.err.find(store.path()), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
    EXPECT_EQ(FilesIn(store.dir()), filesBefore) << "files were left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Files, CommandOnBadFile,
    ::testing::Combine(
        ::testing::Values(BadFile{"empty", MakeEmpty}, BadFile{"text", MakeText},
                          BadFile{"truncated", MakeTruncated},
                          BadFile{"otherDatabase", MakeOtherDatabase},
                          BadFile{"badHeader", MakeBadHeader}),
        ::testing::Values(
            Command{"show", {"store", "show", "V-101"}},
            Command{"set", {"store", "set", "V-101", "pressure", "150"}},
            Command{"setNumber", {"store", "set", "V-101", "pressure", "150", "--units", "PSIG"}},
            Command{"unset", {"store", "unset", "V-101", "pressure"}},
            Command{"add", {"store", "add", "V-102", "--parent", "V-101"}},
            Command{"project", {"store", "project", "Demo", "Base"}},
            Command{"demo", {"store", "demo"}},
            Command{"generate", {"store", "generate", "--objects", "10"}},
            Command{"check", {"store", "check"}},
            Command{"open", {"open", "pressure", "--object", "V-101", "--script", "-"}})),
    [](const ::testing::TestParamInfo<std::tuple<BadFile, Command>>& info) {
        return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).label;
    });

// ---- a store file the user may only read ------------------------------------------------

// What an unprivileged process saw of a read-only store.
struct ReadOnlyOutcome {
    bool opened = false;
    std::string openError;
    bool read = false;
    bool committed = true;
    std::string saidOnCommit;
};

// Runs the attempt in a child process that is not root (root may write any file), and
// brings back what it saw, one field a line.
ReadOnlyOutcome TryReadOnlyStore(const std::string& path) {
    const std::string text = InUnprivilegedChild([&path] {
        std::string text;
        std::string error;
        const bool opened = KvStore_Open(path.c_str(), &error);
        text += std::string(opened ? "1" : "0") + "\n" + error + "\n";
        if (opened) {
            CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
            CkvSlot slot(nullptr, 0);
            const bool read = vessel.GetValue("pressure", slot) && std::string(slot.Text()) == "50";
            vessel.SetValue("pressure", "75", 0);
            ::testing::internal::CaptureStderr();
            const bool committed = vessel.Commit();
            std::string said = ::testing::internal::GetCapturedStderr();
            std::replace(said.begin(), said.end(), '\n', '|');
            text +=
                std::string(read ? "1" : "0") + "\n" + (committed ? "1" : "0") + "\n" + said + "\n";
        }
        KvStore_Close();
        return text;
    });

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    ReadOnlyOutcome outcome;
    lines.resize(5);
    outcome.opened = lines[0] == "1";
    outcome.openError = lines[1];
    outcome.read = lines[2] == "1";
    outcome.committed = lines[3] != "0";
    outcome.saidOnCommit = lines[4];
    return outcome;
}

class ReadOnlyStore : public ::testing::Test {
protected:
    void SetUp() override {
        store.AddObject("V-101");
        store.SetText("V-101", "pressure", "50");
        KvStore_Close(); // the log is folded into the file and removed
        ASSERT_EQ(::chmod(store.path().c_str(), 0444), 0);
    }

    void TearDown() override {
        ::chmod(store.dir().c_str(), 0700);
        ::chmod(store.path().c_str(), 0644);
    }

    TempStore store;
};

TEST_F(ReadOnlyStore, InAWritableFolderReadsWorkAndTheSaveIsRefused) {
    ASSERT_EQ(::chmod(store.dir().c_str(), 0777), 0);
    const std::string before = ReadFileBytes(store.path());
    const ReadOnlyOutcome outcome = TryReadOnlyStore(store.path());
    ASSERT_TRUE(outcome.opened) << outcome.openError;
    EXPECT_TRUE(outcome.read);
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(outcome.saidOnCommit, "tolvex store: could not save to " + store.path() +
                                        ": attempt to write a readonly database|");
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
    store.Reopen();
    const std::optional<KvSeenAttribute> kept = store.Seen("V-101", "pressure");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text, "50");
}

TEST_F(ReadOnlyStore, InAReadOnlyFolderTheOpenSaysWhichFile) {
    ASSERT_EQ(::chmod(store.dir().c_str(), 0555), 0);
    const std::string before = ReadFileBytes(store.path());
    const std::set<std::string> filesBefore = FilesIn(store.dir());
    const ReadOnlyOutcome outcome = TryReadOnlyStore(store.path());
    // Where a store may be opened at all here, it behaves as in a writable folder.
    if (outcome.opened) {
        EXPECT_TRUE(outcome.read);
        EXPECT_FALSE(outcome.committed);
    } else {
        EXPECT_NE(outcome.openError.find(store.path()), std::string::npos) << outcome.openError;
    }
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
    EXPECT_EQ(FilesIn(store.dir()), filesBefore) << "files were left beside it";
}

// ---- a log beside a sound store ---------------------------------------------------------

TEST(LeftOverLog, OfAnotherProgramDoesNotHarmASoundStore) {
    TempStore store;
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    KvStore_Close();
    const std::string before = ReadFileBytes(store.path());
    std::string junk;
    for (int index = 0; index < 4096; ++index) {
        junk += static_cast<char>((index * 131 + 7) & 0xFF);
    }
    WriteFileBytes(store.path() + "-wal", junk);

    store.Reopen();
    EXPECT_EQ(store.Seen("V-101", "pressure")->text, "50");
    KvStore_Close();
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the store file was changed";
    store.Reopen();
    store.SetText("V-101", "pressure", "60");
    store.Reopen();
    EXPECT_EQ(store.Seen("V-101", "pressure")->text, "60");
}

// ---- damage that the open does not read ---------------------------------------------------

// V-101's own ranges are in the attributes' page, which a failing disk overwrote: the
// dialog says the object cannot be obtained, shows and stores nothing, and the store's
// reason goes to standard error; "store check" names the damage.
TEST(DamagedAttributes, TheDialogShowsNoValueAndTheCheckSaysWhy) {
    TempStore store;
    store.AddObject("V-101");
    store.SetNumber("V-101", "Number of Design Pressure Ranges", 5);
    store.SetText("V-101", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "0.000000");
    store.SetText("V-101", "DESIGN PRESSURE UPPER LIMIT RANGE 1", "75.000000");
    KvStore_Close();
    ASSERT_NO_FATAL_FAILURE(DamageStorePages(store.path(), "attributes", false));
    const std::string before = ReadFileBytes(store.path());

    const ProgramResult dialog = RunHostProgram(
        {"--store", store.path(), "open", "pressure", "--object", "V-101", "--script", "-"}, {},
        std::string("dump\nedit 1 1 5\nclick OK\n"));
    EXPECT_EQ(dialog.exitCode, 0) << dialog.err;
    EXPECT_NE(dialog.out.find("message: Error obtaining object name. Please contact KORVEN.\n"),
              std::string::npos)
        << dialog.out;
    EXPECT_EQ(dialog.out.find("75"), std::string::npos) << dialog.out;
    EXPECT_NE(dialog.err.find("database disk image is malformed"), std::string::npos) << dialog.err;
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";

    const ProgramResult check = RunHostProgram({"--store", store.path(), "store", "check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(Lines(check.err).size(), 1U) << check.err;
    EXPECT_EQ(check.err.rfind("tolvex-host: " + store.path() + " is damaged (", 0), 0U)
        << check.err;
}

} // namespace
