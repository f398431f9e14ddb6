// SPDX-License-Identifier: MIT
// The desktop monkey's view of the X server: the windows a process shows, topmost last,
// and a clipboard of the monkey's own that pastes whatever text it was last given.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

// A window on the screen, in root coordinates.
struct ShownWindow {
    unsigned long id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A connection to the X server that DISPLAY names; closed when it goes.
class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    // The mapped top-level windows of process `pid` (by _NET_WM_PID), bottom to top.
    std::vector<ShownWindow> WindowsOf(pid_t pid) const;

private:
    Display* display_;
};

// Owns the CLIPBOARD selection on a connection and a thread of its own, and hands its
// text to every program that pastes, until it goes.
class ClipboardOwner {
public:
    ClipboardOwner();
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool IsReady() const { return ready_; }
    // What the next paste gets.
    void SetText(std::string text);

private:
    void Serve();
    std::string Text();

    Display* display_;
    unsigned long window_ = 0;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    bool ready_ = false;
    std::mutex mutex_;
    std::string text_;
    std::thread server_;
};
