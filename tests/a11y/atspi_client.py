#!/usr/bin/python3
"""What a screen reader does with the console, as a real AT-SPI client (pyatspi).

  enable         asks for accessibility as a screen reader does: org.a11y.Status's
                 ScreenReaderEnabled and IsEnabled on the session bus
  watch          prints a line for each value change and each text insertion, from the moment
                 it prints "ready"
  tree PID       prints the accessible tree of the application of process PID as JSON, once its
                 window has children
  press PID NAME activates the push button named NAME, as a screen reader's user does

Every wait is bounded; a failure is printed on standard error with exit code 1.
"""
import json
import sys
import time

from gi.repository import Gio, GLib
import pyatspi

WAIT_SECONDS = 60
WATCH_SECONDS = 300


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for setting in ("ScreenReaderEnabled", "IsEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", setting,
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, WAIT_SECONDS * 1000, None)
    print("enabled", flush=True)


def value_of(accessible):
    try:
        return accessible.queryValue().currentValue
    except NotImplementedError:
        return None


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    lines = []
    offset = 0
    while offset < text.characterCount:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if end <= offset:
            break
        lines.append(line)
        offset = end
    return {"count": text.characterCount, "whole": text.getText(0, -1), "lines": lines,
            "caret": text.caretOffset}


def describe(accessible):
    states = accessible.getState()
    return {"role": accessible.getRoleName(), "name": accessible.name,
            "value": value_of(accessible), "text": text_of(accessible),
            "read_only": states.contains(pyatspi.STATE_READ_ONLY),
            "children": [describe(child) for child in accessible if child is not None]}


def application(pid):
    """The application of process pid once its first window has children."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid and app.childCount > 0 \
                    and app[0].childCount > 0:
                return app
        time.sleep(0.1)
    fail("no accessible application of process %d" % pid)


def tree(pid):
    print(json.dumps(describe(application(pid))), flush=True)


def press(pid, name):
    def button(accessible):
        if accessible.getRoleName() == "push button" and accessible.name == name:
            return accessible
        for child in accessible:
            found = button(child) if child is not None else None
            if found:
                return found
        return None

    found = button(application(pid))
    if not found:
        fail("no push button named %r" % name)
    found.queryAction().doAction(0)
    print("pressed", flush=True)


def watch():
    def heard(event):
        if event.type.startswith("object:text-changed:insert"):
            print("text-inserted %s" % json.dumps(event.any_data), flush=True)
        else:
            print("value %s %s" % (event.source.name, json.dumps(value_of(event.source))),
                  flush=True)

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-value",
                                           "object:text-changed:insert")
    GLib.timeout_add_seconds(WATCH_SECONDS, pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def main(arguments):
    commands = {"enable": enable, "watch": watch, "tree": lambda pid: tree(int(pid)),
                "press": lambda pid, name: press(int(pid), name)}
    if not arguments or arguments[0] not in commands:
        fail(__doc__)
    commands[arguments[0]](*arguments[1:])


if __name__ == "__main__":
    main(sys.argv[1:])
