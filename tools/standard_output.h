// SPDX-License-Identifier: MIT
// The end of every command's output: whether everything written to standard output
// reached it, checked in one place for every command, --help and --version included.
#pragma once

// Flushes standard output (the C stream and std::cout, which share it). When a write to it
// failed, now or at any time before (a full disk, a closed pipe, /dev/full), says so in one
// line on standard error and gives ExitFailure; else gives `exitCode`. A command that failed
// already has said why: its exit code stands and nothing more is said.
int FinishOutput(int exitCode);
