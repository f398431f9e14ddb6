// SPDX-License-Identifier: MIT
// Finding a process's windows and serving the clipboard, with Xlib.
#include "platform/desktop/monkey/monkey_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

namespace {

// The _NET_WM_PID of a window, or -1.
long ProcessOf(Display* display, Window window, Atom pidAtom) {
    // Reads one 32-bit item of the property. The answer stays -1, which matches no real process,
    // when the window has gone, has no such property, or holds another type or format.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            // Xlib hands out format 32 items as longs, even where a long has 64 bits, so the data
            // is read as a long and not as an int.
            pid = *reinterpret_cast<long*>(data);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Errors of requests on windows that went away meanwhile are expected: they are ignored.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

} // namespace

XConnection::XConnection() : display_(XOpenDisplay(nullptr)) {
    // Xlib's default handler ends the process on a request error. This one holds for the whole
    // process, so it also covers the connection of ClipboardOwner, which sets none.
    XSetErrorHandler(IgnoreError);
}

XConnection::~XConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

// Walks the direct children of the root, which XQueryTree lists in stacking order from the bottom
// up; filtering keeps that order, so the caller finds the topmost window at the back.
std::vector<ShownWindow> XConnection::WindowsOf(pid_t pid) const {
    std::vector<ShownWindow> shown;
    if (display_ == nullptr) {
        return shown;
    }
    const Window root = DefaultRootWindow(display_);
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) == 0) {
        return shown;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A window can go between the query and this call, which then returns 0, and the window is
        // skipped.
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable ||
            ProcessOf(display_, children[i], pidAtom) != pid) {
            continue;
        }
        shown.push_back(
            {children[i], attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children != nullptr) {
        XFree(children);
    }
    return shown;
}

// When the display or the pipe fails, ready_ stays false and no thread starts.
ClipboardOwner::ClipboardOwner() : display_(XOpenDisplay(nullptr)) {
    int ends[2];
    if (display_ == nullptr || ::pipe(ends) != 0) {
        return;
    }
    stopRead_ = ends[0];
    stopWrite_ = ends[1];
    // Never mapped: it exists only to own the selection and so adds nothing to the screen.
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window_, CurrentTime);
    XSync(display_, False);
    ready_ = XGetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False)) == window_;
    // Started last, so that from here to the join in the destructor only Serve uses display_.
    server_ = std::thread([this] { Serve(); });
}

ClipboardOwner::~ClipboardOwner() {
    if (server_.joinable()) {
        const char stop = 0;
        // The byte wakes Serve from its poll, which has no timeout; the join must come before the
        // pipe and the display it uses are closed.
        [[maybe_unused]] const ssize_t written = ::write(stopWrite_, &stop, 1);
        server_.join();
    }
    for (const int fd : {stopRead_, stopWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void ClipboardOwner::SetText(std::string text) {
    const std::lock_guard lock(mutex_);
    text_ = std::move(text);
}

std::string ClipboardOwner::Text() {
    // Returns a copy, so the lock is not held while Serve talks to the X server.
    const std::lock_guard lock(mutex_);
    return text_;
}

void ClipboardOwner::Serve() {
    const Atom targets = XInternAtom(display_, "TARGETS", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const Atom plain = XInternAtom(display_, "text/plain;charset=utf-8", False);
    while (true) {
        // Events may already sit in Xlib's own queue, where poll on the socket would not see them,
        // so the queue is asked first.
        if (XPending(display_) == 0) {
            pollfd ready[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopRead_, POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 || (ready[1].revents & POLLIN) != 0) {
                return;
            }
            if (XPending(display_) == 0) {
                continue;
            }
        }
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != SelectionRequest) {
            continue;
        }
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        // Older clients may name no property; by convention the target's name then serves as the
        // property.
        answer.property = request.property != None ? request.property : request.target;
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8, plain, XA_STRING};
            XChangeProperty(display_, request.requestor, answer.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 4);
        } else if (request.target == utf8 || request.target == plain ||
                   request.target == XA_STRING) {
            const std::string text = Text();
            XChangeProperty(display_, request.requestor, answer.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        } else {
            // No property means refusal; the notice is still sent, so the requestor need not wait
            // for a timeout.
            answer.property = None;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&answer));
        XFlush(display_);
    }
}
