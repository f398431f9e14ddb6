// SPDX-License-Identifier: MIT
// The benchmarks of the criteria dialog on a store on a PostgreSQL server: open and OK on
// the bottom object of a chain, each beside its floor straight through libpq, with the
// round trips to the server per run.
#pragma once

// Registers "pg-open/OBJECTS/DEPTH" and "pg-ok/OBJECTS/DEPTH" for the stores bench/run
// made on the server named by TOLVEX_BENCH_SERVER (a URI without the database; the
// databases are objects_N_depth_D); nothing when it is not set.
void RegisterServerBenchmarks();
