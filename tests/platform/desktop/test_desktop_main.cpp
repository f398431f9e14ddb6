// SPDX-License-Identifier: MIT
// The desktop tests' main: one QApplication, offscreen, for the whole program.
#include <gtest/gtest.h>

#include "platform/desktop/support/desktop_run.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const DesktopTestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
