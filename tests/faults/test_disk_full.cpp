// SPDX-License-Identifier: MIT
// A store on a disk that is full: opening it says that the disk is full, and nothing about
// making a store; with a little room left the dialog opens, and its OK says in a message
// box that the criteria were not stored because the disk is full, and stays open; a tool's
// `criteria set` says why in its one line. The disk is a small memory file system mounted
// in a namespace of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "support/criteria_runs.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

// Exit code of the shell when the small disk could not be made here.
constexpr int NoSmallDisk = 77;

class DiskFull : public ::testing::Test {
protected:
    void SetUp() override {
        store.AddObject("V-101");
        store.SetText("V-101", "pressure", "50");
        KvStore_Close();
    }

    // Mounts a 256 KiB file system on a new folder, copies the store onto it, fills it up
    // to `leaveKiB` free, and runs tolvex-host on the copy with `input`.
    ProgramResult RunOnFullDisk(int leaveKiB, const std::vector<std::string>& args,
                                const std::string& input = "") {
        const std::string script =
            "disk=\"$1\"; store=\"$2\"; leave=\"$3\"; shift 3;"
            " mkdir -p \"$disk\" && mount -t tmpfs -o size=256k tmpfs \"$disk\" || exit 77;"
            " cp \"$store\" \"$disk/s.db\" || exit 78;"
            " head -c 10M /dev/zero > \"$disk/fill\" 2>/dev/null;"
            " if [ \"$leave\" -gt 0 ]; then rm \"$disk/fill\";"
            "  free=$(df -k \"$disk\" | awk 'NR==2 {print $4}');"
            "  head -c $(( (free - leave) * 1024 )) /dev/zero > \"$disk/fill\"; fi;"
            " cd \"$disk\" && exec \"$@\"";
        std::vector<std::string> command{"-rm",
                                         "sh",
                                         "-c",
                                         script,
                                         "sh",
                                         store.dir() + "/disk",
                                         store.path(),
                                         std::to_string(leaveKiB),
                                         TOLVEX_HOST_PROGRAM,
                                         "--store",
                                         "s.db"};
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram("unshare", command, {}, input);
    }

    TempStore store;
};

TEST_F(DiskFull, OpeningSaysTheDiskIsFullAndNothingElse) {
    const ProgramResult result = RunOnFullDisk(0, {"store", "show", "V-101"});
    if (result.exitCode == NoSmallDisk || result.exitCode == 127) {
        GTEST_SKIP() << "no small file system can be mounted here: " << result.err;
    }
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(result.err,
              "tolvex-host: cannot open store s.db: the disk is full; free some space and "
              "try again\n");
}

TEST_F(DiskFull, OkSaysTheCriteriaWereNotStoredAndTheDialogStaysOpen) {
    const ProgramResult result =
        RunOnFullDisk(32, {"open", "pressure", "--object", "V-101", "--script", "-"},
                      "edit 1 2 80\nclick OK\ndump\n");
    if (result.exitCode == NoSmallDisk || result.exitCode == 127) {
        GTEST_SKIP() << "no small file system can be mounted here: " << result.err;
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("message: The design criteria were not stored: the disk that "
                              "holds the store is full. Press OK to try again, or Cancel to "
                              "close without storing them.\n"),
              std::string::npos)
        << result.out << result.err;
    EXPECT_NE(result.out.find("cell 1 2 \"80\" origin=2002"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("end: IDOK"), std::string::npos) << result.out;
}

TEST_F(DiskFull, CriteriaSetSaysWhyTheStoreRefusedTheSave) {
    nlohmann::json document = ShownPressureCriteria(store.path(), "V-101");
    document["ranges"][1]["upper"] = 140;
    document["ranges"][2]["lower"] = 140;
    const ProgramResult result = RunOnFullDisk(
        32, {"criteria", "set", "V-101", "--kind", "pressure", "--from", "-"}, document.dump());
    if (result.exitCode == NoSmallDisk || result.exitCode == 127) {
        GTEST_SKIP() << "no small file system can be mounted here: " << result.err;
    }
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_NE(result.err.find("tolvex-host: the store refused the save (the disk that holds the "
                              "store is full); nothing was stored"),
              std::string::npos)
        << result.err;
}

} // namespace
