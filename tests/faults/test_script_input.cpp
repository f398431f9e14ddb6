// SPDX-License-Identifier: MIT
// Scripts that are not what a script is: a folder, a device that never ends, a file or an
// input larger than a script may be, a NUL byte in a line. Each is bad usage (exit 2)
// with one line saying why, before the store or the library is touched. Memory running
// out while a huge script is read ends the program with one line and exit 1, not abort.
#include <gtest/gtest.h>

#include <string>

#include "platform/scripted/script_file.h"
#include "support/run_program.h"
#include "support/temp_store.h"

namespace {

class ScriptInput : public ::testing::Test {
protected:
    void SetUp() override {
        store.AddObject("V-101");
        KvStore_Close();
    }

    ProgramResult Open(const std::string& script, const std::optional<std::string>& input = {}) {
        return RunHostProgram(
            {"--store", store.path(), "open", "pressure", "--object", "V-101", "--script", script},
            {}, input);
    }

    // A script of `size` bytes of "dump" lines.
    std::string DumpLines(std::size_t size) {
        std::string text;
        text.reserve(size);
        while (text.size() + 5 <= size) {
            text += "dump\n";
        }
        text.append(size - text.size(), '\n');
        return text;
    }

    static void ExpectUsageError(const ProgramResult& result, const std::string& says) {
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
    }

    TempStore store;
};

TEST_F(ScriptInput, AFolderIsRefused) {
    ExpectUsageError(Open(store.dir()), "the script '" + store.dir() + "' is a folder");
}

TEST_F(ScriptInput, ADeviceIsRefusedNotReadWithoutEnd) {
    ExpectUsageError(Open("/dev/zero"), "the script '/dev/zero' is not a regular file");
}

TEST_F(ScriptInput, AFileLargerThanTheLimitIsRefusedNamingIt) {
    const std::string path = store.dir() + "/huge.script";
    WriteFileBytes(path, DumpLines(ScriptSizeLimit + 1));
    ExpectUsageError(Open(path), "is larger than 16 MiB, the most a script may hold");
}

TEST_F(ScriptInput, StandardInputLargerThanTheLimitIsRefused) {
    ExpectUsageError(Open("-", DumpLines(ScriptSizeLimit + 1)),
                     "the script from standard input is larger than 16 MiB");
}

TEST_F(ScriptInput, ANulByteRefusesItsLine) {
    const ProgramResult result = Open("-", std::string("dump\nedit 1 2 1\0 2\nclick OK\n", 28));
    ExpectUsageError(result, "line 2: a NUL byte in the line");
    store.Reopen();
    EXPECT_EQ(store.SeenAll("V-101").size(), 0U) << "something was stored";
}

#if !defined(__SANITIZE_ADDRESS__)
// Memory that runs out is not something a user can cause on purpose; a limit on the
// address space stands in for it. (A sanitized build maps far more than any such limit.)
TEST_F(ScriptInput, MemoryRunningOutEndsWithOneLineNotAnAbort) {
    const std::string path = store.dir() + "/long.script";
    WriteFileBytes(path, DumpLines(ScriptSizeLimit - 64));
    const ProgramResult result = RunProgram(
        "sh", {"-c", "ulimit -v 250000 && exec \"$0\" \"$@\"", TOLVEX_HOST_PROGRAM, "--store",
               store.path(), "open", "pressure", "--object", "V-101", "--script", path});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1U) << result.err;
    EXPECT_EQ(result.err, "tolvex-host: stopped: out of memory\n");
}
#endif

} // namespace
