// SPDX-License-Identifier: MIT
// The terminal session: the screen and the window system that shows dialogs on it.
#include "platform/terminal/terminal_session.h"

CTerminalSession::CTerminalSession(int inputFd, int outputFd)
    : screen_(inputFd, outputFd), system_(screen_) {}

CTerminalSession::~CTerminalSession() = default;
