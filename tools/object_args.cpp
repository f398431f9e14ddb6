// The options that name an object in the store commands.
#include "object_args.h"

#include <CLI/CLI.hpp>

void AddObjectArgs(CLI::App& command, ObjectArgs& args) {
    command.add_option("NAME", args.name, "The object's name")->required();
    command.add_option("--scope", args.scope, "The object's scope")
        ->type_name("S")
        ->capture_default_str();
    command.add_option("--user", args.user, "The object's user instance")
        ->type_name("N")
        ->capture_default_str();
}

std::string ObjectLabel(const ObjectArgs& args) {
    return args.name + "@" + args.scope + " (user " + std::to_string(args.user) + ")";
}
