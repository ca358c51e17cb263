"""Drives the real program on an X server, as a desktop and a screen reader would.

Program starts the binary on Qt's xcb platform and reports how it ended. Display finds its
top-level windows by their titles, types into them through XTEST, closes them the way a close box
does (WM_DELETE_WINDOW) and takes their pictures. Accessibility walks what the program tells
assistive technology over AT-SPI and presses its controls there.

Every wait polls until a deadline and fails with what it was waiting for; no step sleeps blindly.
The scripts run on an X server of their own, under tests/desktop/in-session.
"""

import os
import struct
import subprocess
import sys
import time
import zlib

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

# What one step may take at most; a program that is working answers in well under a second.
STEP_TIMEOUT = 10.0


class Failure(Exception):
    """The program did not do what was expected of it."""


def wait_for(what, probe, timeout=STEP_TIMEOUT, interval=0.02):
    """Calls probe until it returns something true, and returns that. what says what is awaited;
    given as a function, it is asked only on failure, to tell how things stand then."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what() if callable(what) else what}")
        time.sleep(interval)


class Program:
    """The program's process, on the X server of DISPLAY."""

    def __init__(self, path, accessible=False):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        if accessible:
            # Qt otherwise serves AT-SPI only once a screen reader has said that it runs.
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.process = subprocess.Popen([path], env=env, stdin=subprocess.DEVNULL)

    def exit_status(self, timeout=STEP_TIMEOUT):
        """Waits for the program to end by itself and returns its exit status."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {timeout:g} s after its last window closed")

    def expect_clean_exit(self, timeout=STEP_TIMEOUT):
        status = self.exit_status(timeout)
        if status != 0:
            raise Failure(f"the program exited with status {status}")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Display:
    """The X server, as seen by a window manager. Bare, the program's top-level windows are the
    root window's children; under a window manager, those it lists as its clients (each within a
    frame of its own)."""

    def __init__(self):
        self.x = display.Display()
        self.root = self.x.screen().root
        if not self.x.has_extension("XTEST"):
            raise Failure("the X server has no XTEST extension to type with")

    def _atom(self, name):
        return self.x.intern_atom(name)

    def title(self, window):
        try:
            name = window.get_full_property(self._atom("_NET_WM_NAME"), self._atom("UTF8_STRING"))
            if name is not None:
                return name.value.decode("utf-8")
            name = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
            return name.value.decode("latin-1") if name is not None else None
        except error.XError: # the window went away meanwhile
            return None

    def _viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def window_manager(self):
        """The name of the window manager that manages the screen, or None."""
        check = self.root.get_full_property(self._atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
        if check is None or not check.value:
            return None
        return self.title(self.x.create_resource_object("window", check.value[0]))

    def top_level(self):
        """The top-level windows of the programs, in stacking order from the bottom."""
        clients = self.root.get_full_property(self._atom("_NET_CLIENT_LIST_STACKING"), Xatom.WINDOW)
        if clients is None:
            return self.root.query_tree().children
        return [self.x.create_resource_object("window", w) for w in clients.value]

    def windows(self, title):
        """The windows on screen with this title."""
        return [w for w in self.top_level() if self.title(w) == title and self._viewable(w)]

    def wait_for_window(self, title, timeout=STEP_TIMEOUT):
        found = wait_for(f"the window “{title}” to be shown", lambda: self.windows(title), timeout)
        if len(found) != 1:
            raise Failure(f"{len(found)} windows titled “{title}” are shown")
        return found[0]

    def wait_until_gone(self, title, timeout=STEP_TIMEOUT):
        wait_for(f"the window “{title}” to go away", lambda: not self.windows(title), timeout)

    def activate(self, window):
        """Raises the window and gives it the input focus, as a window manager does when the
        window is clicked; under one, it is asked to, as a task bar asks it."""
        if self.window_manager():
            message = event.ClientMessage(window=window, client_type=self._atom("_NET_ACTIVE_WINDOW"),
                                          data=(32, [2, X.CurrentTime, 0, 0, 0]))
            self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            self.x.sync()
            return
        window.configure(stack_mode=X.Above)
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def press_key(self, window, keysym_name):
        """Activates the window and types one key on the keyboard."""
        keycode = self.x.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        if not keycode:
            raise Failure(f"the keyboard has no key {keysym_name}")
        self.activate(window)
        xtest.fake_input(self.x, X.KeyPress, keycode)
        xtest.fake_input(self.x, X.KeyRelease, keycode)
        self.x.sync()

    def close(self, window):
        """Asks the window to close, as a window manager does for its close box."""
        protocols = window.get_full_property(self._atom("WM_PROTOCOLS"), Xatom.ATOM)
        delete = self._atom("WM_DELETE_WINDOW")
        if protocols is None or delete not in protocols.value:
            raise Failure("the window does not take WM_DELETE_WINDOW, so its close box would kill it")
        message = event.ClientMessage(window=window, client_type=self._atom("WM_PROTOCOLS"),
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.x.sync()

    def picture(self, window):
        """What the screen shows of the window: (width, height, RGB bytes)."""
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        image = self.root.get_image(origin.x, origin.y, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        if image.depth != 24 or len(image.data) != geometry.width * geometry.height * 4:
            raise Failure(f"expected a 24-bit screen with 32-bit pixels, got depth {image.depth}")
        bgrx = image.data
        rgb = bytearray(geometry.width * geometry.height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        return geometry.width, geometry.height, bytes(rgb)

    def save_picture(self, window, path, settle=0.3):
        """Saves the window as a PNG once its picture has stopped changing for settle seconds."""
        last, since = None, time.monotonic()

        def settled():
            nonlocal last, since
            now = self.picture(window)
            if now != last:
                last, since = now, time.monotonic()
            return time.monotonic() - since >= settle

        wait_for(f"the picture of the window “{self.title(window)}” to settle", settled, interval=0.05)
        write_png(path, *last)


def write_png(path, width, height, rgb):
    """An 8-bit RGB PNG, each row unfiltered."""
    stride = width * 3
    rows = b"".join(b"\0" + rgb[i:i + stride] for i in range(0, len(rgb), stride))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


class Accessibility:
    """The AT-SPI registry of the session, as a screen reader sees it."""

    def __init__(self):
        import pyatspi # here, so that the scripts that only use X11 need no accessibility bus

        self.pyatspi = pyatspi
        # Asking for the desktop starts the accessibility bus and its registry, before the program
        # looks for them.
        self.desktop = pyatspi.Registry.getDesktop(0)

    def application(self, name, timeout=STEP_TIMEOUT):
        def registered():
            self.desktop.clear_cache()
            return next((a for a in self._children(self.desktop) if a.name == name), None)

        return wait_for(f"the application “{name}” to register with AT-SPI", registered, timeout)

    @staticmethod
    def _children(node):
        return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c is not None]

    def window_titles(self, application):
        application.clear_cache()
        return [w.name for w in self._children(application)]

    def wait_for_window(self, application, title, timeout=STEP_TIMEOUT):
        def shown():
            application.clear_cache()
            return next((w for w in self._children(application) if w.name == title), None)

        return wait_for(f"the window “{title}” in the accessibility tree", shown, timeout)

    def wait_until_gone(self, application, title, timeout=STEP_TIMEOUT):
        wait_for(f"the window “{title}” to leave the accessibility tree",
                 lambda: title not in self.window_titles(application), timeout)

    def find_all(self, node, name=None, role=None, description=None):
        """Every object below node that has all of the given name, role and description. The
        entries of a drop-down list are searched only for list items."""
        found = []
        for child in self._children(node):
            child_role = child.getRole()
            if ((name is None or child.name == name) and (role is None or child_role == role)
                    and (description is None or child.description == description)):
                found.append(child)
            if child_role != self.pyatspi.ROLE_COMBO_BOX or role == self.pyatspi.ROLE_LIST_ITEM:
                found.extend(self.find_all(child, name, role, description))
        return found

    def find(self, node, name=None, role=None, description=None):
        """The one object below node with the given name, role and description."""
        found = self.find_all(node, name, role, description)
        if len(found) != 1:
            wanted = ", ".join(f"{k} “{v}”" for k, v in (("name", name), ("role", role and str(role)),
                                                         ("description", description)) if v is not None)
            raise Failure(f"{len(found)} objects in “{node.name}” have {wanted}, not one")
        return found[0]

    def press(self, node):
        """Carries out the object's press action, as a screen reader's user does."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ("Press", "press", "click"):
            if wanted in names:
                if not action.doAction(names.index(wanted)):
                    raise Failure(f"“{node.name}” refused its action {wanted}")
                return
        raise Failure(f"“{node.name}” has no press action, only {names}")

    def type_key(self, keysym_name):
        """Types one key as a screen reader does for its user: the registry makes the key event,
        and the window with the keyboard focus gets it."""
        keysym = XK.string_to_keysym(keysym_name)
        if not keysym:
            raise Failure(f"there is no key {keysym_name}")
        self.pyatspi.Registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)

    def has_focus(self, node):
        node.clear_cache()
        return node.getState().contains(self.pyatspi.STATE_FOCUSED)

    def current_name(self, node):
        """The name as the program tells it now, not as this client last heard it."""
        node.clear_cache()
        return node.name

    def chosen_text(self, node):
        """The text of an object, as the program tells it now: a list's chosen entry."""
        node.clear_cache()
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def language(self, node):
        """The language that the text attributes of an object give its text."""
        node.clear_cache()
        attributes, _, _ = node.queryText().getAttributeRun(0, False)
        return dict(a.split(":", 1) for a in attributes).get("language")

    def record_name_changes(self):
        """From now on keeps every new name that an object announces, which a screen reader
        speaks. Called before the program starts, so that the program knows from its start that
        someone listens."""
        from gi.repository import GLib

        self._events = GLib.MainContext.default()
        self.name_changes = [] # (object, its new name as the announcement told it)

        def heard(change):
            self.name_changes.append((change.source, change.source.name))

        self.pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")

    def heard_name_change(self, description, name):
        """Whether an object with this description has announced this name."""
        while self._events.iteration(False):
            pass
        return any(said == name and source.description == description for source, said in self.name_changes)


def run(main, *arguments):
    """Runs a check of the program from the command line: its arguments are named by `arguments`,
    the first being the program's path; a Failure ends it with its message."""
    if len(sys.argv) != 1 + len(arguments):
        sys.exit(f"usage: {sys.argv[0]} {' '.join(arguments)}")
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        sys.exit(f"FAILED: {failure}")
