// SPDX-License-Identifier: MIT
// The files SQLite keeps beside a store: a session on a store that may only be read
// leaves none that a later writer cannot use, a side file that blocks a save is named,
// and a store on a file system mounted read-only says so, not to change a folder's mode.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include "support/unprivileged_child.h"

namespace {

// What the runs of a sequence gave, one after another, as "EXIT|OUT|ERR" lines.
std::string Outcome(const ProgramResult& result) {
    std::string text = std::to_string(result.exitCode) + "|" + result.out + "|" + result.err;
    for (char& c : text) {
        c = c == '\n' ? ' ' : c;
    }
    return text + "\n";
}

std::vector<std::string> Field(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t end = std::min(line.find('|', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Makes a store plant.db in `folder` holding V-101 with pressure 50; the runs' outcomes.
std::string MakePlant(const std::string& folder) {
    const std::string store = folder + "/plant.db";
    // One run after another: the operands of + are evaluated in no set order.
    std::string text = Outcome(RunHostProgram({"--store", store, "store", "init"}));
    text += Outcome(RunHostProgram({"--store", store, "store", "add", "V-101"}));
    text += Outcome(RunHostProgram({"--store", store, "store", "set", "V-101", "pressure", "50"}));
    return text;
}

// ---- a read session while the store may only be read, then a writer ---------------------

// Each makes the store `store` in `folder` read-only for its owner, or writable again.
struct Restriction {
    const char* label;
    bool onFolder; // the folder's mode, else the file's
    bool readWorks;
};

class ReadSessionThenWriter : public ::testing::TestWithParam<Restriction> {};

TEST_P(ReadSessionThenWriter, TheSaveIsStoredOnceTheStoreIsWritableAgain) {
    const Restriction& restriction = GetParam();
    TempStore scratch;
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 0777), 0);
    const std::string folder = scratch.dir() + "/plant";
    // One user throughout, as one who makes a store read-only and writable again is.
    const std::string text = InUnprivilegedChild([&] {
        std::filesystem::create_directory(folder);
        const std::string store = folder + "/plant.db";
        std::string text = MakePlant(folder);
        const std::string restricted = restriction.onFolder ? folder : store;
        const mode_t writable = restriction.onFolder ? 0755 : 0644;
        const mode_t readOnly = restriction.onFolder ? 0555 : 0444;
        ::chmod(restricted.c_str(), readOnly);
        text += Outcome(
            RunHostProgram({"--store", store, "store", "show", "V-101", "--format", "tsv"}));
        ::chmod(restricted.c_str(), writable);
        text +=
            Outcome(RunHostProgram({"--store", store, "store", "set", "V-101", "pressure", "60"}));
        text += Outcome(
            RunHostProgram({"--store", store, "store", "show", "V-101", "--format", "tsv"}));
        return text;
    });
    const std::vector<std::string> runs = Lines(text);
    ASSERT_EQ(runs.size(), 6U) << text;
    for (std::size_t made = 0; made < 3; ++made) {
        ASSERT_EQ(Field(runs[made])[0], "0") << runs[made];
    }
    if (restriction.readWorks) {
        EXPECT_EQ(runs[3], "0|pressure\t50\t\town |");
    } else {
        EXPECT_EQ(Field(runs[3])[0], "1") << runs[3];
        EXPECT_NE(runs[3].find("make that folder writable"), std::string::npos) << runs[3];
    }
    EXPECT_EQ(runs[4], "0||") << "the save after the read session was refused";
    EXPECT_EQ(runs[5], "0|pressure\t60\t\town |");
}

INSTANTIATE_TEST_SUITE_P(Restrictions, ReadSessionThenWriter,
                         ::testing::Values(Restriction{"fileReadOnly", false, true},
                                           Restriction{"folderReadOnly", true, false}),
                         [](const ::testing::TestParamInfo<Restriction>& info) {
                             return std::string(info.param.label);
                         });

// ---- a side file that may only be read, of another user -----------------------------------

// A side file this user cannot change: the save says which file and what to do.
struct BlockingSideFile {
    const char* label;
    const char* suffix;
    const char* advice;
};

class SideFileOfAnotherUser : public ::testing::TestWithParam<BlockingSideFile> {};

TEST_P(SideFileOfAnotherUser, TheRefusedSaveNamesIt) {
    const BlockingSideFile& side = GetParam();
    TempStore scratch;
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 0777), 0);
    const std::string folder = scratch.dir() + "/plant";
    const std::string store = folder + "/plant.db";
    const std::string made = InUnprivilegedChild([&] {
        std::filesystem::create_directory(folder);
        return MakePlant(folder);
    });
    // Both side files are there, as a session of another user left them; one of them,
    // that user's, may only be read.
    WriteFileBytes(store + "-wal", "");
    WriteFileBytes(store + "-shm", std::string(32768, '\0'));
    for (const char* suffix : {"-wal", "-shm"}) {
        const bool blocks = std::string(suffix) == side.suffix;
        ASSERT_EQ(::chmod((store + suffix).c_str(), blocks ? 0444 : 0666), 0);
    }
    const std::string text = InUnprivilegedChild([&] {
        return Outcome(
            RunHostProgram({"--store", store, "store", "set", "V-101", "pressure", "60"}));
    });
    const std::string resolved = std::filesystem::canonical(store).string();
    EXPECT_EQ(text, "1||tolvex store: could not save to " + store + ": " + resolved + side.suffix +
                        " may only be read here; " + side.advice + " \n")
        << made;
}

INSTANTIATE_TEST_SUITE_P(
    SideFiles, SideFileOfAnotherUser,
    ::testing::Values(BlockingSideFile{"log", "-wal",
                                       "make it writable for this user (do not delete it: it "
                                       "may hold saves)"},
                      BlockingSideFile{"sharedMemory", "-shm",
                                       "make it writable for this user, or delete it while no "
                                       "program has the store open"}),
    [](const ::testing::TestParamInfo<BlockingSideFile>& info) {
        return std::string(info.param.label);
    });

// ---- a file system mounted read-only ------------------------------------------------------

// Runs `steps` in a child with a mount namespace of its own, in which a file system of its
// own is mounted at `mountPoint` and can be made read-only with `remount`; nothing when this
// process may not mount (that needs root or CAP_SYS_ADMIN).
std::optional<std::string>
WithOwnFileSystem(const std::string& mountPoint,
                  const std::function<std::string(const std::function<bool(bool)>&)>& steps) {
    const ChildText handed = InForkedChild([&mountPoint, &steps] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tolvex-test", mountPoint.c_str(), "tmpfs", 0, "size=8m") != 0) {
            ::_exit(5);
        }
        const auto remount = [&mountPoint](bool readOnly) {
            const unsigned long flags =
                readOnly ? MS_REMOUNT | MS_RDONLY : static_cast<unsigned long>(MS_REMOUNT);
            return ::mount(nullptr, mountPoint.c_str(), nullptr, flags, "size=8m") == 0;
        };
        return steps(remount);
    });
    if (WIFEXITED(handed.status) && WEXITSTATUS(handed.status) == 5) {
        return std::nullopt;
    }
    EXPECT_TRUE(WIFEXITED(handed.status) && WEXITSTATUS(handed.status) == 0) << "the child failed";
    return handed.text;
}

struct MountedCase {
    const char* label;
    bool sideFilesLeft; // the store comes with its side files, so that it can be read
    std::vector<std::string> command;
    const char* before; // the line on standard error is before + the store's name + after
    const char* after;
};

constexpr const char* NeedsSideFiles =
    ": reading it needs its shared-memory file plant.db-shm and its log plant.db-wal beside "
    "it, and the file system is mounted read-only; copy the store to a writable one ";

class ReadOnlyMount : public ::testing::TestWithParam<MountedCase> {};

TEST_P(ReadOnlyMount, SaysTheFileSystemIsReadOnlyAndTheSaveIsStoredOnceWritable) {
    const MountedCase& mounted = GetParam();
    TempStore scratch;
    const std::string mountPoint = scratch.dir() + "/mounted";
    std::filesystem::create_directory(mountPoint);
    const std::string store = mountPoint + "/plant.db";
    const std::optional<std::string> text =
        WithOwnFileSystem(mountPoint, [&](const std::function<bool(bool)>& remount) {
            std::string text = MakePlant(mountPoint);
            if (mounted.sideFilesLeft) {
                WriteFileBytes(store + "-wal", "");
                WriteFileBytes(store + "-shm", std::string(32768, '\0'));
            }
            if (!remount(true)) {
                return std::string("cannot remount read-only\n");
            }
            std::vector<std::string> args{"--store", store};
            args.insert(args.end(), mounted.command.begin(), mounted.command.end());
            text += Outcome(RunHostProgram(args));
            if (!remount(false)) {
                return text + "cannot remount writable\n";
            }
            text += Outcome(
                RunHostProgram({"--store", store, "store", "set", "V-101", "pressure", "60"}));
            return text;
        });
    if (!text) {
        GTEST_SKIP() << "this process may not mount a file system of its own";
    }
    const std::vector<std::string> runs = Lines(*text);
    ASSERT_EQ(runs.size(), 5U) << *text;
    const std::vector<std::string> refused = Field(runs[3]);
    ASSERT_EQ(refused.size(), 3U) << runs[3];
    EXPECT_EQ(refused[0], "1");
    EXPECT_EQ(refused[2], mounted.before + store + mounted.after);
    EXPECT_EQ(runs[4], "0||") << "the save once the file system is writable again";
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, ReadOnlyMount,
    ::testing::Values(
        MountedCase{"readWithoutSideFiles",
                    false,
                    {"store", "show", "V-101"},
                    "tolvex-host: cannot read ",
                    NeedsSideFiles},
        MountedCase{"saveWithoutSideFiles",
                    false,
                    {"store", "set", "V-101", "pressure", "70"},
                    "tolvex-host: cannot read ",
                    NeedsSideFiles},
        MountedCase{"saveWithSideFiles",
                    true,
                    {"store", "set", "V-101", "pressure", "70"},
                    "tolvex store: could not save to ",
                    ": the file system is mounted read-only; copy the store to a writable one "}),
    [](const ::testing::TestParamInfo<MountedCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
