// SPDX-License-Identifier: MIT
// One store file under more than one name, and a store whose name changes while it is
// open: no save is ever reported stored that a later open by the name does not see.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_store.h"
#include <tolvex/host/store/kv_object.h>
#include <tolvex/host/store/kv_store.h>

namespace {

// ---- two names of one file, used at once -------------------------------------------------

constexpr int WritersPerName = 2;
constexpr int SavesPerWriter = 40;

// The revision of V-101 as an open of `path` sees it.
long long RevisionSeenThrough(const std::string& path) {
    std::string error;
    EXPECT_TRUE(KvStore_Open(path.c_str(), &error)) << error;
    CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
    const CkvRevisions revisions = vessel.Revisions();
    KvStore_Close();
    return revisions.empty() ? -1 : revisions.front().revision;
}

// One writer: opens the store by `name` and saves V-101 SavesPerWriter times; writes how
// many saves were reported stored to `tallyFile`, and what was said to `errFile`.
[[noreturn]] void SaveThrough(const std::string& name, const std::string& tallyFile,
                              const std::string& errFile) {
    if (std::freopen(errFile.c_str(), "w", stderr) == nullptr) {
        ::_exit(3);
    }
    long stored = 0;
    std::string error;
    if (!KvStore_Open(name.c_str(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
    } else {
        for (int save = 0; save < SavesPerWriter; ++save) {
            CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
            vessel.SetValue("pressure", std::to_string(save).c_str(), 0);
            stored += vessel.Commit() ? 1 : 0;
        }
        KvStore_Close();
    }
    std::ofstream(tallyFile) << stored;
    std::fflush(stderr);
    ::_exit(0);
}

// Makes a second name for the store `path` in `dir`, and gives it.
using NameMaker = std::string (*)(const std::string& path, const std::string& dir);

std::string MakeHardLink(const std::string& path, const std::string& dir) {
    std::string name = dir + "/second.db";
    EXPECT_EQ(::link(path.c_str(), name.c_str()), 0);
    return name;
}

std::string MakeSymbolicLink(const std::string& path, const std::string& dir) {
    std::filesystem::create_directories(dir + "/elsewhere");
    std::string name = dir + "/elsewhere/second.db";
    std::filesystem::create_symlink(path, name);
    return name;
}

// The file's own name, through a symbolic link to its folder.
std::string MakeFolderLink(const std::string& path, const std::string& dir) {
    const std::string folder = dir + "/linked-folder";
    std::filesystem::create_directory_symlink(std::filesystem::path(path).parent_path(), folder);
    return folder + "/" + std::filesystem::path(path).filename().string();
}

struct SecondName {
    const char* label;
    NameMaker make;
    bool opens;          // whether the store may be used through both names
    const char* refusal; // what a refused open says, after the name
};

class StoreOfTwoNames : public ::testing::TestWithParam<SecondName> {};

TEST_P(StoreOfTwoNames, WritersThroughBothNamesLoseNoSaveReportedStored) {
    const SecondName& second = GetParam();
    TempStore store;
    store.AddObject("V-101");
    KvStore_Close();
    const long long before = RevisionSeenThrough(store.path());
    ASSERT_GE(before, 0);
    const std::string other = second.make(store.path(), store.dir());

    std::vector<std::string> names;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2 * WritersPerName; ++writer) {
        names.push_back(writer % 2 == 0 ? store.path() : other);
        const std::string base = store.dir() + "/writer" + std::to_string(writer);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveThrough(names.back(), base + ".tally", base + ".err");
        }
        writers.push_back(child);
    }
    long stored = 0;
    for (std::size_t writer = 0; writer < writers.size(); ++writer) {
        int status = 0;
        ASSERT_EQ(::waitpid(writers[writer], &status, 0), writers[writer]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << writer;
        const std::string base = store.dir() + "/writer" + std::to_string(writer);
        long tally = 0;
        std::ifstream(base + ".tally") >> tally;
        stored += tally;
        const std::string said = ReadFileBytes(base + ".err");
        if (second.opens) {
            EXPECT_EQ(tally, SavesPerWriter) << said;
        } else {
            EXPECT_EQ(said, names[writer] + second.refusal + "\n");
        }
    }
    // The links are gone once the test ends: the revision is read by the first name alone.
    if (!second.opens) {
        ASSERT_EQ(::unlink(other.c_str()), 0);
    }
    EXPECT_EQ(RevisionSeenThrough(store.path()) - before, stored)
        << "saves reported stored were lost";
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoreOfTwoNames,
    ::testing::Values(SecondName{"hardLink", MakeHardLink, false,
                                 " has 2 names (hard links), and saves made through one name "
                                 "would be lost to programs that use another; keep one name "
                                 "(remove the other links, or copy the store) and open the "
                                 "store by it"},
                      SecondName{"symbolicLink", MakeSymbolicLink, true, ""},
                      SecondName{"folderLink", MakeFolderLink, true, ""}),
    [](const ::testing::TestParamInfo<SecondName>& info) { return std::string(info.param.label); });

// ---- the name changed under an open store -----------------------------------------------

// Each changes what the store's name `path` names while a session has it open; `dir` is
// the test's folder, which holds the store's folder.
using NameChange = void (*)(const std::string& path, const std::string& dir);

// A copy put in its place, as a restore from a backup by renaming does.
void ReplaceByCopy(const std::string& path, const std::string& /*dir*/) {
    const std::string copy = path + ".copy";
    std::filesystem::copy_file(path, copy);
    std::filesystem::rename(copy, path);
}

void MoveAway(const std::string& path, const std::string& /*dir*/) {
    std::filesystem::rename(path, path + ".moved");
}

void Delete(const std::string& path, const std::string& /*dir*/) {
    std::filesystem::remove(path);
}

void RenameFolder(const std::string& path, const std::string& /*dir*/) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::rename(folder, folder.string() + "-renamed");
    std::filesystem::create_directory(folder);
}

struct ChangedName {
    const char* label;
    NameChange change;
    const char* said; // what the refusal says of the name
};

class NameChangedWhileOpen : public ::testing::TestWithParam<ChangedName> {};

TEST_P(NameChangedWhileOpen, TheSaveIsRefusedNotLost) {
    const ChangedName& changed = GetParam();
    TempStore folder;
    const std::string path = folder.dir() + "/plant/plant.db";
    std::filesystem::create_directory(folder.dir() + "/plant");
    std::string error;
    ASSERT_TRUE(KvStore_Create(path.c_str(), &error)) << error;
    ASSERT_TRUE(KvStore_AddObject(1, "V-101", DefaultScope, nullptr, DefaultScope, &error))
        << error;
    {
        CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
        vessel.SetValue("pressure", "50", 0);
        ASSERT_TRUE(vessel.Commit());
    }
    CkvGenericObject vessel(1, "V-101", DefaultScope, 0, nullptr, 0);
    CkvSlot slot(nullptr, 0);
    ASSERT_TRUE(vessel.GetValue("pressure", slot));

    changed.change(path, folder.dir());
    vessel.SetValue("pressure", "75", 0);
    ::testing::internal::CaptureStderr();
    const bool committed = vessel.Commit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(committed) << "a save into a file no longer under its name was reported stored";
    EXPECT_EQ(said, "tolvex store: could not save to " + path + ": " + path + changed.said +
                        " while it was open, so nothing was saved; open the store again by its "
                        "name\n");
    EXPECT_EQ(vessel.CommitRefusal(), path + changed.said +
                                          " while it was open, so nothing was saved; open the "
                                          "store again by its name");
    KvStore_Close();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NameChangedWhileOpen,
    ::testing::Values(ChangedName{"replacedByCopy", ReplaceByCopy, " was replaced by another file"},
                      ChangedName{"movedAway", MoveAway, " was moved or deleted"},
                      ChangedName{"deleted", Delete, " was moved or deleted"},
                      ChangedName{"folderRenamed", RenameFolder, " was moved or deleted"}),
    [](const ::testing::TestParamInfo<ChangedName>& info) {
        return std::string(info.param.label);
    });

} // namespace
