// The terminal session: screen and window system, installed for the object's life.
#include "platform/terminal_session.h"

CTerminalSession::CTerminalSession(int inputFd, int outputFd)
    : screen_(inputFd, outputFd), system_(screen_), previous_(AfxGetWindowSystem()) {
    AfxSetWindowSystem(&system_);
}

CTerminalSession::~CTerminalSession() {
    AfxSetWindowSystem(previous_);
}
