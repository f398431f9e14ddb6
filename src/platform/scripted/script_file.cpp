// Reading a script from a file or from standard input.
#include "platform/scripted/script_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {
std::string ReadAll(std::istream& in) {
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

std::string ReadScriptText(const std::string& path) {
    if (path == "-") {
        std::string text = ReadAll(std::cin);
        if (std::cin.bad()) {
            throw ScriptReadError("cannot read the script from standard input");
        }
        return text;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ScriptReadError("cannot read the script '" + path + "': " + std::strerror(errno));
    }
    std::string text = ReadAll(file);
    if (file.bad()) {
        throw ScriptReadError("cannot read the script '" + path + "'");
    }
    return text;
}
