// Running a piece of a test as a user that is not root, for what file modes decide (root
// may read and write any file and make files in any folder).
#pragma once

#include <functional>
#include <string>

// Runs `attempt` in a forked child that has left root for the user and group 65534
// (when it was root) and gives back the text it returned. A child that cannot leave
// root, or cannot hand its text back, fails the test.
std::string InUnprivilegedChild(const std::function<std::string()>& attempt);
