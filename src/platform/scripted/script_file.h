// Reading a script for the scripted window system from a file, or from standard input.
#pragma once

#include <stdexcept>
#include <string>

// A script file that could not be read; what() names the file and the reason.
class ScriptReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text of the script at `path`; "-" reads standard input to its end.
std::string ReadScriptText(const std::string& path);
