// SPDX-License-Identifier: MIT
// The function a screen's module exports (screen_module.h): it makes the window system,
// handing ownership to the caller, or says why it could not.
#pragma once

#include <exception>
#include <string>

#include <tolvex/platform/framework/window_system.h>

template <typename Screen> CWindowSystem* MakeScreenOrSayWhy(std::string* error) {
    try {
        return new Screen();
    } catch (const std::exception& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return nullptr;
    }
}
