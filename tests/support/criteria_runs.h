// SPDX-License-Identifier: MIT
// tolvex-host run on one store as a tool runs it, and what it shows of an object: the
// criteria as `criteria show --format json` gives them, the attributes as `store show
// --format tsv` lists them.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "support/run_program.h"

// tolvex-host --store STORE ARGS..., with `input` on standard input.
ProgramResult RunOnStore(const std::string& store, const std::vector<std::string>& args,
                         const std::optional<std::string>& input = std::nullopt);

// The pressure criteria of `name` in the units system `units`; a failed run fails the test.
nlohmann::json ShownPressureCriteria(const std::string& store, const std::string& name,
                                     const std::string& units = "english");

// What `name` sees, one tab-separated line per attribute; a failed run fails the test.
std::string ShownAttributes(const std::string& store, const std::string& name);
