// SPDX-License-Identifier: MIT
// The cold start: a whole tolvex-host process that opens the design pressure dialog of one
// object with a scripted user (only a look at the table, or an edit and OK), beside a bare
// program that opens the same store with SQLite alone and makes the same reads (and
// writes), on the demo store and on stores of 10^3 and 10^6 objects.
#pragma once

// How many pairs of processes each row runs.
inline constexpr int ColdStartPairs = 21;

// Registers "cold-dump/OBJECTS/DEPTH" and "cold-ok/OBJECTS/DEPTH" (OBJECTS 0 for the demo
// store).
void RegisterColdStartBenchmarks();
