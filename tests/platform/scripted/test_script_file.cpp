// SPDX-License-Identifier: MIT
// Reading a script file: its whole text as written, and a clear error for a file that
// cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/scripted/script_file.h"

namespace {

TEST(ScriptFile, ReadsTheWholeTextAsWritten) {
    const std::string path = ::testing::TempDir() + "script_file_test.txt";
    const std::string text = "click OK\r\nedit 1 1 \"a b\"\n# no newline at the end";
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    EXPECT_EQ(ReadScriptText(path), text);
    std::remove(path.c_str());
}

TEST(ScriptFile, AMissingFileIsAnErrorNamingIt) {
    const std::string path = ::testing::TempDir() + "no_such_dir/none.script";
    try {
        ReadScriptText(path);
        FAIL() << "no error for " << path;
    } catch (const ScriptReadError& error) {
        EXPECT_NE(std::string(error.what()).find("'" + path + "'"), std::string::npos)
            << error.what();
    }
}

} // namespace
