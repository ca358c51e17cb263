#!/usr/bin/python3
"""Waits until a window manager manages the session's X server: it names itself on the root window
(_NET_SUPPORTING_WM_CHECK, as EWMH says), as openbox does once it has taken the screen.

    window_manager.py NAME
"""

import sys

import desktop


def main(name):
    screen = desktop.Display()
    running = desktop.wait_for(f"{name} to manage the screen", lambda: screen.window_manager(), 10)
    if running.lower() != name.lower():
        raise desktop.Failure(f"the window manager is {running}, not {name}")


if __name__ == "__main__":
    desktop.run(main, "NAME")
