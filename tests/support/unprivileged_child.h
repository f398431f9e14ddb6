// SPDX-License-Identifier: MIT
// Running a piece of a test in a forked child: as a user that is not root, for what file
// modes decide (root may read and write any file and make files in any folder), or with
// rights of its own such as a mount namespace.
#pragma once

#include <functional>
#include <string>

// What a forked child handed back: the text it returned and how it ended (a wait status).
struct ChildText {
    std::string text;
    int status = 0;
};

// Runs `body` in a forked child and gives back the text it returned and the child's wait
// status: an exit of 0 when the text was handed back whole, 4 when it could not be; `body`
// may end the child itself with a code of its own (::_exit). A child that cannot be started
// fails the test and gives exit status 255.
ChildText InForkedChild(const std::function<std::string()>& body);

// Runs `attempt` in a forked child that has left root for the user and group 65534
// (when it was root) and gives back the text it returned. A child that cannot leave
// root, or cannot hand its text back, fails the test.
std::string InUnprivilegedChild(const std::function<std::string()>& attempt);
