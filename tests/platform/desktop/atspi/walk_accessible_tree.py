#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# What a screen reader finds in the design pressure dialog, asked as it asks: through
# at-spi on a private session bus, with the dialog open in an X server of the test's own
# and the keys pressed in it. Run under dbus-run-session; every wait polls with a
# deadline. Exit code 0 when every check holds, 1 with each failed check on stderr.
import argparse
import ctypes
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

CAPTION = "Design Pressure Specifications"
FORMULA = "DP = OP * (1 + A/100) + B"
DEADLINE_SECONDS = 20.0

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)
    return condition


def poll(find, what):
    """The first true value find() gives within the deadline, else None (a failed check)."""
    end = time.monotonic() + DEADLINE_SECONDS
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went away while it was asked
            found = None
        if found:
            return found
        time.sleep(0.05)
    check(False, what + " (nothing within %.0f s)" % DEADLINE_SECONDS)
    return None


def walk(node, depth=0):
    """Every object below node, depth first, with its depth."""
    yield node, depth
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def has(node, state):
    return node.getState().contains(state)


class XServer:
    """Xvfb on a display it chooses itself (-displayfd)."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.display = ":" + numbers.readline().strip()

    def stop(self):
        self.process.kill()
        self.process.wait()


class Screen:
    """The X server's root window, read with Xlib through ctypes (no toolkit needed)."""

    def __init__(self, display):
        self.xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.c_void_p
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_ulong, ctypes.c_int]
        self.xlib.XGetPixel.restype = ctypes.c_ulong
        self.xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.xlib.XDestroyImage = None
        self.connection = self.xlib.XOpenDisplay(display.encode())
        self.root = self.xlib.XDefaultRootWindow(self.connection)

    def grab(self, extents):
        """The pixels of a rectangle of the screen, row by row."""
        x, y, width, height = extents
        image = self.xlib.XGetImage(self.connection, self.root, x, y, width, height,
                                    0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not image:
            return None
        return [[self.xlib.XGetPixel(image, column, row) for column in range(width)]
                for row in range(height)]


def extents_of(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def focused(application):
    """The innermost focused object of the application, or None."""
    best = None
    for node, depth in walk(application):
        if has(node, pyatspi.STATE_FOCUSED) and (best is None or depth > best[1]):
            best = (node, depth)
    return best[0] if best else None


def find_application(pid):
    for index in range(pyatspi.Registry.getDesktop(0).childCount):
        application = pyatspi.Registry.getDesktop(0).getChildAtIndex(index)
        if application is None:
            continue
        try:
            if application.get_process_id() == pid:
                dialogs = [node for node, _ in walk(application)
                           if node.getRole() == pyatspi.ROLE_DIALOG and node.name == CAPTION]
                if dialogs and dialogs[0].childCount > 0:
                    return application
        except Exception:
            continue
    return None


def main():
    arguments = argparse.ArgumentParser(description=__doc__)
    arguments.add_argument("--host", required=True, help="the tolvex-host program")
    options = arguments.parse_args()

    work = tempfile.TemporaryDirectory()
    store = os.path.join(work.name, "demo.db")
    subprocess.run([options.host, "--store", store, "store", "demo"], check=True,
                   stdout=subprocess.DEVNULL)
    x = XServer()
    environment = dict(os.environ, DISPLAY=x.display, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=work.name)
    os.environ["DISPLAY"] = x.display
    host = subprocess.Popen([options.host, "--store", store, "open", "pressure", "--object",
                             "V-101", "--screen", "desktop"], env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(host, x, environment)
    finally:
        if host.poll() is None:
            host.kill()
        host.wait()
        x.stop()
    return 1 if failures else 0


def keys(environment, *names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), env=environment, check=True)


def run(host, x, environment):
    application = poll(lambda: find_application(host.pid), "the dialog is in the accessible tree")
    if application is None:
        return
    window = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                             "--name", "^" + CAPTION + "$"], env=environment,
                            capture_output=True, text=True).stdout.split()
    if not check(window, "the dialog's window is on the screen"):
        return
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=environment)
    nodes = [node for node, _ in walk(application)]

    # The grid: a named table of the header row and 5 ranges by the label column and 4.
    tables = [node for node in nodes if node.getRole() == pyatspi.ROLE_TABLE]
    if check(len(tables) == 1, "the dialog has one table"):
        grid = tables[0]
        check(grid.name != "", "the table is named")
        try:
            table = grid.queryTable()
        except NotImplementedError:
            table = None
        if not check(table is not None, "the table has the table interface"):
            return
        check((table.nRows, table.nColumns) == (6, 5),
              "the table is 6 x 5, not %d x %d" % (table.nRows, table.nColumns))
        header = table.getColumnHeader(1)
        check(header is not None and header.name == "Lower Limit (PSIA)",
              "column 1's header is Lower Limit (PSIA)")
        header = table.getRowHeader(3)
        check(header is not None and header.name == "Range 3", "row 3's header is Range 3")
        own = table.getAccessibleAt(1, 3)
        inherited = table.getAccessibleAt(3, 3)
        check(own is not None and own.description == "",
              "an own value has no description: %r" % (own.description if own else None))
        check(inherited is not None and "inherited" in inherited.description,
              "an inherited value says so: %r" % (inherited.description if inherited else None))

    names = [(node.getRoleName(), node.name) for node in nodes]
    check(("push button", "OK") in names, "the OK button is there")
    check(not any(name in ("Add", "Delete") for _, name in names),
          "the hidden Add and Delete buttons are not there")
    check(any(name == FORMULA for _, name in names), "the formula picture is named " + FORMULA)

    # Tab: the next button has the focus, and the style marks it.
    buttons = {node.name: node for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    screen = Screen(x.display)
    cancel = buttons.get("Cancel")
    if check(cancel is not None, "the Cancel button is there"):
        unfocused = screen.grab(extents_of(cancel))
        keys(environment, "Tab")
        now = poll(lambda: (lambda f: f if f is not None and f.name == "Cancel" else None)(
            focused(application)), "after Tab the Cancel button has the focus")
        if now is not None:
            check(now.getRole() == pyatspi.ROLE_PUSH_BUTTON, "the focused object is a button")
            marked = poll(lambda: screen.grab(extents_of(cancel)) != unfocused,
                          "the focused button is drawn with a focus frame")
            check(marked, "the focused button looks other than the unfocused one")

    # Tab on to the grid (past Print, and Reset where the object has values of its own);
    # F2 edits its current cell, in an editable text inside the cell.
    cell = None
    for _ in range(len(buttons)):
        before = focused(application)
        keys(environment, "Tab")
        now = poll(lambda: (lambda f: f if f is not None and f != before else None)(
            focused(application)), "Tab moves the focus on")
        if now is None or now.getRole() == pyatspi.ROLE_TABLE_CELL:
            cell = now
            break
    if not check(cell is not None, "Tab reaches a cell of the grid"):
        return
    value = cell.name.rsplit(", ", 1)[-1]
    keys(environment, "F2")
    editor = poll(lambda: (lambda f: f if f is not None and has(f, pyatspi.STATE_EDITABLE)
                           else None)(focused(application)), "after F2 an editable text is focused")
    if editor is not None:
        text = editor.queryText().getText(0, -1)
        check(text == value, "the editor holds the cell's text %r, not %r" % (value, text))
        check(editor.parent is not None and editor.parent.getRole() == pyatspi.ROLE_TABLE_CELL,
              "the editor is inside its cell")
    keys(environment, "Escape", "Escape")
    end = time.monotonic() + DEADLINE_SECONDS
    while host.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
    check(host.poll() == 0, "Escape, Escape leaves the dialog and tolvex-host ends with 0")


if __name__ == "__main__":
    sys.exit(main())
