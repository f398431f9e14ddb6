// SPDX-License-Identifier: MIT
// The store file: what KvStore_Open refuses (and leaves byte for byte as it was), what
// KvStore_Create refuses, that a store keeps what was committed to it, and a store in a
// folder the user may not write to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/temp_store.h"
#include "support/unprivileged_child.h"
#include <tolvex/host/store/kv_object.h>

namespace {

// Each maker turns `path` (in a fresh folder, where a store was made and closed) into a
// file that is not a store this library can open.
using FileMaker = void (*)(const std::string& path);

// SQLite itself takes a file of zero bytes for a new, empty database, so this refusal has to come
// from the library's own look at the file.
void MakeEmptyFile(const std::string& path) {
    WriteFileBytes(path, "");
}

// 200 lines of 35 bytes make 7000 bytes, more than the 100-byte header of an SQLite file, so the
// file is refused for what it holds and not for being too short.
void MakeTextFile(const std::string& path) {
    std::string text;
    for (int line = 0; line < 200; ++line) {
        text += "Design pressure of V-101: 150 PSIG\n";
    }
    WriteFileBytes(path, text);
}

// The store is removed first, so that the path then holds a well-formed database with no table but
// parts. Its user_version is 0, as SQLite gives any new database, which is also what
// MakeVersionZero sets; the two cases expect different reasons, so the version number alone cannot
// tell them apart.
void MakeOtherDatabase(const std::string& path) {
    std::filesystem::remove(path);
    RawStoreConnection other(path, true);
    other.Exec("CREATE TABLE parts (id INTEGER PRIMARY KEY, name TEXT);"
               "INSERT INTO parts (name) VALUES ('flange');");
}

// One above what the library reads. The reason expected for this case spells out versions 4 and 3
// as text, so raising KvStore_SchemaVersion means changing that text too.
void MakeNewerVersion(const std::string& path) {
    RawStoreConnection other(path);
    other.Exec("PRAGMA user_version = " + std::to_string(KvStore_SchemaVersion + 1) + ";");
}

void MakeVersionZero(const std::string& path) {
    RawStoreConnection other(path);
    other.Exec("PRAGMA user_version = 0;");
}

// The version number stays right, so only a look at the list of tables can find that this store is
// incomplete.
void MakeTableMissing(const std::string& path) {
    RawStoreConnection other(path);
    other.Exec("DROP TABLE meta;");
}

// The label becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores. The reason is a piece of the message, not the whole of it: the test looks for it,
// and for the path, anywhere in the error.
struct BadFileCase {
    const char* label;
    FileMaker make;
    const char* reason;
};

class OpenRefusesFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(OpenRefusesFile, WithAClearReasonAndLeavesTheFileAsItWas) {
    const BadFileCase& c = GetParam();
    TempStore store;
    // The maker needs a file that the library does not hold open; a change made beside an open
    // store could still sit in its log instead of in the file.
    KvStore_Close();
    c.make(store.path());
    KvStore_Close();
    // Taken after the maker has run, so that what is compared later is the bad file and not the
    // store it was made from.
    const std::string before = ReadFileBytes(store.path());
    const std::set<std::string> filesBefore = FilesIn(store.dir());

    TempStore current; // a store that is open when the bad one is tried
    std::string error;
    EXPECT_FALSE(KvStore_Open(store.path().c_str(), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(store.path()), std::string::npos) << error;
    // A failed open does not fall back to the store that was open before: callers are left with
    // none.
    EXPECT_FALSE(KvStore_IsOpen()) << "the store open before is closed by the attempt";
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
    // Opening a database in write-ahead log mode makes -wal and -shm files beside it, so comparing
    // the bytes of the file alone would not show that a refused open had left something behind.
    EXPECT_EQ(FilesIn(store.dir()), filesBefore) << "side files were left next to it";

    // The read-only open must refuse the same file in the same words, so its error is compared
    // with the whole text of the first attempt.
    std::string readOnlyError;
    EXPECT_FALSE(KvStore_OpenReadOnly(store.path().c_str(), &readOnlyError));
    EXPECT_EQ(readOnlyError, error);
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusesFile,
    ::testing::Values(BadFileCase{"empty", MakeEmptyFile, "is an empty file, not a Tolvex store"},
                      BadFileCase{"text", MakeTextFile, "is not a Tolvex store"},
                      BadFileCase{"otherDatabase", MakeOtherDatabase,
                                  "is not a Tolvex store (a database of another kind)"},
                      BadFileCase{"newerVersion", MakeNewerVersion,
                                  "was made by a newer Tolvex (store version 4; this one reads "
                                  "up to version 3)"},
                      BadFileCase{"versionZero", MakeVersionZero, "of unknown version 0"},
                      BadFileCase{"tableMissing", MakeTableMissing, "(no table meta)"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        return std::string(info.param.label);
    });

// An SQLite open that is allowed to create would make the missing file and succeed, so besides the
// refusal the test checks that no file has appeared at that path.
TEST(OpenStoreFile, MissingFileOrFolderIsRefusedAndNothingIsMade) {
    TempStore store;
    const std::string missing = store.dir() + "/missing.db";
    std::string error;
    EXPECT_FALSE(KvStore_Open(missing.c_str(), &error));
    EXPECT_EQ(error, "cannot open store " + missing + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(missing));

    EXPECT_FALSE(KvStore_Open(store.dir().c_str(), &error));
    EXPECT_EQ(error, store.dir() + " is a folder, not a Tolvex store");

    // Null and the empty path are both refused; the text compared below is the one left by the
    // second of these calls.
    EXPECT_FALSE(KvStore_Open(nullptr, &error));
    EXPECT_FALSE(KvStore_Open("", &error));
    EXPECT_EQ(error, "no store file given");
}

// Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
// here, so an open that did not look at the kind of file first would hang this test instead of
// failing it.
TEST(OpenStoreFile, APipeIsRefusedWithoutWaitingOnIt) {
    TempStore store;
    const std::string pipe = store.dir() + "/pipe.db";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(KvStore_Open(pipe.c_str(), &error));
    EXPECT_EQ(error, pipe + " is not a regular file, not a Tolvex store");
    // The null device reads as if it were empty, yet the message has to be about its kind and not
    // about an empty file.
    EXPECT_FALSE(KvStore_Open("/dev/null", &error));
    EXPECT_EQ(error, "/dev/null is not a regular file, not a Tolvex store");
}

// Run as a user that is not root: root may read a file of mode 0.
TEST(OpenStoreFile, UnreadableFileIsRefused) {
    TempStore store;
    KvStore_Close();
    // Other users must be able to pass through the folder, or the open would fail on the folder
    // and never come to the mode of the file itself.
    ASSERT_EQ(::chmod(store.dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(store.path().c_str(), 0), 0);
    const std::string& path = store.path();
    // The child only gives back a text, and the parent does the comparing: "skip" when the mode
    // does not hold this user back, "opened" when the open wrongly succeeded, otherwise the error.
    const std::string said = ::InUnprivilegedChild([&path] {
        if (::access(path.c_str(), R_OK) == 0) {
            return std::string("skip");
        }
        std::string error;
        return KvStore_Open(path.c_str(), &error) ? std::string("opened") : error;
    });
    ::chmod(store.path().c_str(), 0644);
    ::chmod(store.dir().c_str(), 0700);
    // Both modes are put back above, before this point, because GTEST_SKIP leaves the function at
    // once.
    if (said == "skip") {
        GTEST_SKIP() << "this user may read a file with mode 0";
    }
    EXPECT_EQ(said, "cannot read " + store.path() + ": Permission denied");
}

TEST(OpenStoreFile, StoreThatCannotBeReadAnyMoreGivesNoValidObject) {
    TempStore store;
    store.AddObject("V-101");
    {
        // The inner block ends this second connection before the object is read. The tables go
        // while the library still has the store open, so the failure comes at the read and not at
        // an open.
        RawStoreConnection other(store.path());
        other.Exec("DROP TABLE attributes; DROP TABLE objects;");
    }
    ::testing::internal::CaptureStderr();
    // A constructor has no result to return, so the failure shows in two ways: the object is not
    // valid, and one line goes to standard error. The capture therefore has to enclose this line.
    CkvGenericObject object(1, "V-101", DefaultScope, 0, nullptr, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(object.IsValid());
    EXPECT_FALSE(object.Exists());
    EXPECT_EQ(said, "tolvex store: could not read " + store.path() + ": no such table: objects\n");
}

TEST(OpenStoreFile, AStoreOpensAndKeepsWhatWasCommitted) {
    TempStore store;
    store.AddObject("Plant", "Global");
    // A text that looks like a number: it must come back as "0.000000", with all its zeros, and
    // not as a number written anew.
    store.SetText("Plant", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "0.000000", "Global");
    KvStore_Close();
    std::string error;
    ASSERT_TRUE(KvStore_Open(store.path().c_str(), &error)) << error;
    EXPECT_EQ(KvStore_Path(), store.path());
    EXPECT_EQ(store.Seen("Plant", "DESIGN PRESSURE LOWER LIMIT RANGE 1", "Global")->text,
              "0.000000");
}

// ---- a store in a folder the user may not write to ---------------------------------------

// Runs `attempt` as a user that is not root and gives back the text it returned; "skip"
// when this user may write to `folder` all the same.
std::string InUnprivilegedChild(const std::string& folder,
                                const std::function<std::string()>& attempt) {
    // The leading :: picks the helper from the support header, which takes only the attempt.
    // Inside this namespace the function defined here hides it.
    return ::InUnprivilegedChild([&folder, &attempt] {
        // Asked inside the child, because the answer must hold for the user who will run the
        // attempt and not for the one who runs the tests.
        return ::access(folder.c_str(), W_OK) == 0 ? std::string("skip") : attempt();
    });
}

// The side files an earlier session left beside the store, and what the refusal then
// says is missing.
struct SideFilesCase {
    const char* label;
    // Suffixes added to the path of the store, so "-wal" stands for store.db-wal. An empty list
    // leaves the store file alone in its folder.
    std::vector<const char*> left; // "-wal", "-shm"
    const char* missing;
};

// V-101 holding "pressure" = "50", closed (its log folded in and removed), then the file
// and its folder made read-only.
class StoreInReadOnlyFolder : public ::testing::TestWithParam<SideFilesCase> {
protected:
    void SetUp() override {
        store.AddObject("V-101");
        store.SetText("V-101", "pressure", "50");
        // Closing the last connection folds the log into the file and removes both side files, so
        // that afterwards exactly those made by the loop below are there.
        KvStore_Close();
        for (const char* suffix : GetParam().left) {
            WriteFileBytes(store.path() + suffix, "");
        }
        // The side files have to be made before this, as the folder takes no new ones afterwards.
        // File and folder stay readable, so what stops the open is only that nothing can be made
        // beside the store.
        ASSERT_EQ(::chmod(store.path().c_str(), 0444), 0);
        ASSERT_EQ(::chmod(store.dir().c_str(), 0555), 0);
    }

    // Runs after a failed or skipped test too. Files can be removed from a folder only while it is
    // writable, so the modes must be back before the member store is destroyed.
    void TearDown() override {
        ::chmod(store.dir().c_str(), 0700);
        ::chmod(store.path().c_str(), 0644);
    }

    TempStore store;
};

TEST_P(StoreInReadOnlyFolder, OpenSaysWhatIsMissingAndWhatToDo) {
    const std::string before = ReadFileBytes(store.path());
    const std::set<std::string> filesBefore = FilesIn(store.dir());
    // Both ways of opening are tried in one child, the read-only one first. When their messages
    // differ, both are given back, so that the failing comparison in the parent shows them side by
    // side.
    const std::string said = InUnprivilegedChild(store.dir(), [this] {
        std::string readOnlyError;
        const bool readOnly = KvStore_OpenReadOnly(store.path().c_str(), &readOnlyError);
        std::string error;
        const bool readWrite = KvStore_Open(store.path().c_str(), &error);
        KvStore_Close();
        if (readOnly || readWrite) {
            return std::string("opened");
        }
        return readOnlyError == error ? error : "differ: " + readOnlyError + " | " + error;
    });
    if (said == "skip") {
        GTEST_SKIP() << "this user may write to a folder of mode 0555";
    }
    EXPECT_EQ(said, "cannot read " + store.path() + ": reading it needs " + GetParam().missing +
                        " beside it, and this user may not make files in " + store.dir() +
                        "; make that folder writable, or copy the store to a folder you may "
                        "write to");
    EXPECT_TRUE(ReadFileBytes(store.path()) == before) << "the file was changed";
    EXPECT_EQ(FilesIn(store.dir()), filesBefore) << "files were left beside it";
}

// A reader of a store in write-ahead log mode needs both side files. Each case names as missing
// just what it did not leave: with "-wal" left, only store.db-shm is asked for.
INSTANTIATE_TEST_SUITE_P(
    SideFiles, StoreInReadOnlyFolder,
    ::testing::Values(
        SideFilesCase{"none", {}, "its shared-memory file store.db-shm and its log store.db-wal"},
        SideFilesCase{"logLeft", {"-wal"}, "its shared-memory file store.db-shm"},
        SideFilesCase{"sharedMemoryLeft", {"-shm"}, "its log store.db-wal"}),
    [](const ::testing::TestParamInfo<SideFilesCase>& info) {
        return std::string(info.param.label);
    });

// While a process that may write keeps the store open, its side files stand beside it
// and a user who may not make files there reads the store, without any lock given up.
TEST(StoreInReadOnlyFolderKeptOpen, ReadsWhileAnotherProcessKeepsItsSideFiles) {
    TempStore store;
    store.AddObject("V-101");
    store.SetText("V-101", "pressure", "50");
    KvStore_Close();
    RawStoreConnection writer(store.path());
    // SQLite puts off most of the work of opening until the first statement, so without this read
    // the side files might not be there yet when the folder is closed to writing.
    ASSERT_TRUE(writer.QueryText("SELECT count(*) FROM objects"));
    // Modes are checked when a file is opened, so the writer goes on with the files it already
    // holds.
    ASSERT_EQ(::chmod(store.path().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(store.dir().c_str(), 0555), 0);
    const std::string said = InUnprivilegedChild(store.dir(), [&store] {
        std::string error;
        if (!KvStore_OpenReadOnly(store.path().c_str(), &error)) {
            return error;
        }
        std::vector<KvSeenAttribute> seen;
        const bool listed = KvStore_ListSeenAttributes(1, "V-101", DefaultScope, &seen, &error);
        KvStore_Close();
        if (!listed) {
            return error;
        }
        // Name and value are joined into one text, as text is all the child can give back. Any
        // count of attributes other than one shows as "wrong list".
        return seen.size() == 1 ? seen[0].name + "=" + seen[0].text : std::string("wrong list");
    });
    ::chmod(store.dir().c_str(), 0700);
    ::chmod(store.path().c_str(), 0644);
    if (said == "skip") {
        GTEST_SKIP() << "this user may write to a folder of mode 0555";
    }
    EXPECT_EQ(said, "pressure=50");
}

// ---- Create ------------------------------------------------------------------------------

struct ExistingFileCase {
    const char* label;
    // Null and "" differ: null keeps the store holding Plant, while "" empties the file. An empty
    // file counts as existing too and is not taken over as a new store.
    const char* content; // null: the store TempStore made
};

class CreateRefusesExistingFile : public ::testing::TestWithParam<ExistingFileCase> {};

TEST_P(CreateRefusesExistingFile, AndLeavesItAsItWas) {
    TempStore store;
    store.AddObject("Plant");
    KvStore_Close();
    if (GetParam().content != nullptr) {
        WriteFileBytes(store.path(), GetParam().content);
    }
    const std::string before = ReadFileBytes(store.path());
    std::string error;
    EXPECT_FALSE(KvStore_Create(store.path().c_str(), &error));
    EXPECT_EQ(error, store.path() + " exists already");
    EXPECT_TRUE(ReadFileBytes(store.path()) == before);
}

INSTANTIATE_TEST_SUITE_P(Files, CreateRefusesExistingFile,
                         ::testing::Values(ExistingFileCase{"store", nullptr},
                                           ExistingFileCase{"empty", ""},
                                           ExistingFileCase{"text", "not a store\n"}),
                         [](const ::testing::TestParamInfo<ExistingFileCase>& info) {
                             return std::string(info.param.label);
                         });

// SQLite finds a log by its name alone, so a new again.db would be paired with the again.db-wal
// already lying there. The file itself does not exist, so the refusal can only come from looking
// for the log.
TEST(CreateStoreFile, RefusesALeftOverLogOfAnEarlierStore) {
    TempStore store;
    const std::string path = store.dir() + "/again.db";
    WriteFileBytes(path + "-wal", "left over");
    std::string error;
    EXPECT_FALSE(KvStore_Create(path.c_str(), &error));
    EXPECT_NE(error.find("-wal is left from an earlier store"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CreateStoreFile, InAMissingFolderSaysWhy) {
    TempStore store;
    const std::string path = store.dir() + "/no/such/folder/store.db";
    std::string error;
    EXPECT_FALSE(KvStore_Create(path.c_str(), &error));
    EXPECT_EQ(error, "cannot create store " + path + ": No such file or directory");
}

TEST(CreateStoreFile, MakesAnEmptyStoreInWriteAheadLogMode) {
    TempStore store;
    // Starts as false, so that the true expected below must have been written by the call.
    bool empty = false;
    std::string error;
    ASSERT_TRUE(KvStore_IsEmpty(&empty, &error)) << error;
    EXPECT_TRUE(empty);
    store.AddObject("Plant");
    ASSERT_TRUE(KvStore_IsEmpty(&empty, &error)) << error;
    EXPECT_FALSE(empty);

    // Log mode and version are both kept in the file, so a connection of its own can read what
    // Create set.
    RawStoreConnection raw(store.path());
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.QueryText("PRAGMA user_version"), std::to_string(KvStore_SchemaVersion));
}

TEST(StoreState, WithoutAStoreEverythingSaysSo) {
    // The library keeps one open store for the whole process, so the test closes whatever might be
    // open instead of relying on the tests before it.
    KvStore_Close();
    EXPECT_FALSE(KvStore_IsOpen());
    EXPECT_EQ(KvStore_Path(), "");
    std::string error;
    bool empty = false;
    EXPECT_FALSE(KvStore_IsEmpty(&empty, &error));
    EXPECT_EQ(error, "no store is open");
    EXPECT_FALSE(KvStore_AddObject(1, "Plant", "Global", nullptr, nullptr, &error));
    EXPECT_EQ(error, "no store is open");
    std::vector<KvSeenAttribute> seen;
    EXPECT_FALSE(KvStore_ListSeenAttributes(1, "Plant", "Global", &seen, &error));
    EXPECT_FALSE(KvStore_SetCurrentProjectScenario("P", "S", &error));
    std::string project;
    std::string scenario;
    EXPECT_FALSE(KvStore_GetCurrentProjectScenario(&project, &scenario));
}

} // namespace
