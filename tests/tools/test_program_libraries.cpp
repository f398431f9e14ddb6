// SPDX-License-Identifier: MIT
// Where tolvex-host and the libraries it loads look for the libraries they need: in their
// own tree and the system's, never in the folder the program is run from, where anyone
// could leave a file of a library's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_open_support.h"

namespace {

// Runs the test in `folder` and goes back where it was.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// Files that carry the names of libraries the program and its libraries need, but are no
// libraries: a loader that tried one would stop the program.
constexpr const char* PlantedLibraries[] = {"libc.so.6",
                                            "libstdc++.so.6",
                                            "libgcc_s.so.1",
                                            "libm.so.6",
                                            "libsqlite3.so.0",
                                            "libtolvex_host.so.1",
                                            "libtolvex_platform.so.1",
                                            "libtolvex_scripted.so.1",
                                            "libtolvex_criteria.so.1"};

TEST(HostLibraries, AreNotLookedForInTheFolderTheProgramRunsIn) {
    TempStore temp;
    const std::string folder = temp.dir() + "/planted";
    std::filesystem::create_directory(folder);
    for (const char* name : PlantedLibraries) {
        std::ofstream(folder + "/" + name) << "not a library\n";
    }
    const WorkingFolder inPlanted(folder);
    // --version loads the design criteria library too, and with it what it needs.
    const ProgramResult version = RunHostProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_TRUE(HasLinesInOrder(version.out, {"tolvex-host ", "  internal name: Tolvex"}));
    const ProgramResult dialog =
        RunHostProgram({"open", "test-delete", "--script", "-"}, {}, std::string("dump\n"));
    EXPECT_EQ(dialog.exitCode, 0) << dialog.err;
    EXPECT_TRUE(HasLinesInOrder(dialog.out, {"dialog: ", "end: "})) << dialog.out;
}

} // namespace
