// SPDX-License-Identifier: MIT
// The options that name an object in the store commands.
#include "object_args.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// A user instance is written as decimal digits only (no sign, no fraction) and fits
// the host's unsigned long.
CLI::Validator WholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            unsigned long value = 0;
            const char* end = text.data() + text.size();
            const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
                return c >= '0' && c <= '9';
            });
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (!digits || error != std::errc() || stop != end) {
                return "\"" + text + "\" is not a user instance (a whole number from 0 to " +
                       std::to_string(std::numeric_limits<unsigned long>::max()) + ")";
            }
            return std::string();
        },
        "");
}

} // namespace

void AddObjectArgs(CLI::App& command, ObjectArgs& args) {
    command.add_option("NAME", args.name, "The object's name")->required();
    command.add_option("--scope", args.scope, "The object's scope")
        ->type_name("S")
        ->capture_default_str();
    command.add_option("--user", args.user, "The object's user instance")
        ->type_name("N")
        ->check(WholeNumber())
        ->capture_default_str();
}

std::string ObjectLabel(const ObjectArgs& args) {
    return args.name + "@" + args.scope + " (user " + std::to_string(args.user) + ")";
}
