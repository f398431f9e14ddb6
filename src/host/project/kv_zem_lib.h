// SPDX-License-Identifier: MIT
// The host's project interface: which project and scenario are current.
#pragma once

class CkvZemLib {
public:
    // Nonzero when the host has a current project and scenario, whose names are then
    // written into the two buffers of 256 characters as terminated texts of at most 255
    // characters (a longer name keeps its whole characters and ends in "…", so that a
    // title made of it shows that it was cut).
    static int GetCurrentProjectScenario(char* project, char* scenario);
};
