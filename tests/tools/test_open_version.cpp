// SPDX-License-Identifier: MIT
// `tolvex-host --version`: the program's version, then the library's file, file
// description, internal name and version from its version information; 1 when the
// library cannot be loaded or is another library.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_open_support.h"

namespace {

std::string Canonical(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(path, ignored).string();
}

TEST(HostVersion, ShowsTheProgramAndTheLibraryBesideIt) {
#ifndef TOLVEX_LIBRARY
    GTEST_SKIP() << "the library is not built";
#else
    const ProgramResult result = RunHostProgram({"--version"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5U) << result.out;
    EXPECT_EQ(lines[0].rfind("tolvex-host ", 0), 0U);
    EXPECT_GT(lines[0].size(), std::string("tolvex-host ").size());
    EXPECT_NE(lines[0].find(" (licence: MIT)"), std::string::npos) << lines[0];
    ASSERT_EQ(lines[1].rfind("library ", 0), 0U);
    EXPECT_EQ(Canonical(lines[1].substr(8)), Canonical(TOLVEX_LIBRARY));
    EXPECT_EQ(lines[2], "  file description: Design Criteria Extension Forms");
    EXPECT_EQ(lines[3], "  internal name: Tolvex");
    ASSERT_EQ(lines[4].rfind("  file version: ", 0), 0U);
    EXPECT_GT(lines[4].size(), std::string("  file version: ").size());
#endif
}

// --version touches no store and needs no command.
TEST(HostVersion, NeedsNoStoreNorCommand) {
#ifndef TOLVEX_LIBRARY
    GTEST_SKIP() << "the library is not built";
#endif
    const ProgramResult result = RunHostProgram({"--store", "/nonexistent/x.db", "--version"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"tolvex-host ", "  internal name: Tolvex"}));
}

struct VersionFailureCase {
    const char* label;
    std::vector<std::string> args;
    Environment env;
    const char* errHas;
};

class HostVersionFailure : public testing::TestWithParam<VersionFailureCase> {};

TEST_P(HostVersionFailure, SaysWhyInOneLine) {
    const VersionFailureCase& c = GetParam();
    const ProgramResult result = RunHostProgram(c.args, c.env);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(HasLinesInOrder(result.out, {"tolvex-host "})) << "the program's own version";
    EXPECT_EQ(result.err.rfind("tolvex-host: ", 0), 0U) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(c.errHas), std::string::npos) << result.err;
}

std::string PlatformLibrary() {
    return (std::filesystem::path(TOLVEX_HOST_PROGRAM).parent_path() / "libtolvex_platform.so")
        .string();
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, HostVersionFailure,
    testing::Values(
        VersionFailureCase{"flagNamesNoFile",
                           {"--library", "/nonexistent/libtolvex.so", "--version"},
                           {},
                           "cannot load the design criteria library: /nonexistent/libtolvex.so"},
        VersionFailureCase{"flagAfterTheVersionFlag",
                           {"--version", "--library", "/nonexistent/libtolvex.so"},
                           {},
                           "/nonexistent/libtolvex.so"},
        VersionFailureCase{"environmentNamesNoFile",
                           {"--version"},
                           {{"TOLVEX_LIBRARY", "/nonexistent/libtolvex.so"}},
                           "/nonexistent/libtolvex.so"},
        VersionFailureCase{"anotherLibrary",
                           {"--library", PlatformLibrary(), "--version"},
                           {},
                           "is not the design criteria library"}),
    [](const testing::TestParamInfo<VersionFailureCase>& info) { return info.param.label; });

} // namespace
