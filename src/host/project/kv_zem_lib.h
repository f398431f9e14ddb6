// SPDX-License-Identifier: MIT
// The host's project interface: which project and scenario are current.
#pragma once

class CkvZemLib {
public:
    // Nonzero when the host has a current project and scenario, whose names are then
    // written into the two buffers of 256 characters as terminated texts of at most 255
    // characters (longer names are cut at a character boundary).
    static int GetCurrentProjectScenario(char* project, char* scenario);
};
