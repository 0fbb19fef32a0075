"""The Windows build's programs under wine, for tests that drive them from Linux.

run-under-wine.sh gives the environment: WINEPREFIX (one prefix for the whole run, already
booted), DISPLAY (its private X server), WINEDEBUG and WINEDLLOVERRIDES. A test holds the
pseudo-terminal that plays the serial device itself (PtyPort), linked as a COM port in the
prefix's dosdevices, and watches the program through watch-program.exe (WatchedProgram).
"""

import os
import select
import subprocess
import time
import tty


class TestFailure(Exception):
    pass


def dosdevice(name):
    """The path of a device's link in the prefix, for example dosdevice("com2")."""
    return os.path.join(os.environ["WINEPREFIX"], "dosdevices", name.lower())


class PtyPort:
    """A pseudo-terminal linked as COM port Name of the prefix; the test is the device on its
    master side. The link goes with the object."""

    def __init__(self, name):
        self.name = name.upper()
        self.master, self._slave = os.openpty()
        tty.setraw(self.master)
        self._link = dosdevice(name)
        if os.path.lexists(self._link):
            os.remove(self._link)
        os.symlink(os.ttyname(self._slave), self._link)

    def write(self, data):
        os.write(self.master, data)

    def read(self, count, bound):
        """Count bytes from the program, or fewer when Bound seconds pass first."""
        deadline = time.monotonic() + bound
        data = b""
        while len(data) < count:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                break
            data += os.read(self.master, count - len(data))
        return data

    def close(self):
        if os.path.lexists(self._link):
            os.remove(self._link)
        os.close(self._slave)
        os.close(self.master)


def missing_port(name):
    """Makes sure that COM port Name does not exist in the prefix."""
    if os.path.lexists(dosdevice(name)):
        os.remove(dosdevice(name))


class WatchedProgram:
    """A Windows program started in Folder through watch-program.exe, whose report lines
    (window, box, clicked, session, exit) are read with a bound each."""

    def __init__(self, watcher, program, folder):
        self._process = subprocess.Popen(
            ["wine", watcher, program], cwd=folder, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._pending = b""
        self.seen = []

    def next_event(self, bound):
        """The next report line as (kind, text), or None when Bound seconds pass first."""
        deadline = time.monotonic() + bound
        while b"\n" not in self._pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._process.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self._process.stdout.fileno(), 4096)
            if not chunk:
                return None
            self._pending += chunk
        line, self._pending = self._pending.split(b"\n", 1)
        kind, _, text = line.decode("utf-8").partition(" ")
        self.seen.append((kind, text))
        return kind, text

    def expect(self, kind, bound):
        """The text of the next report, which must be of Kind."""
        event = self.next_event(bound)
        if event is None or event[0] != kind:
            raise TestFailure(f"expected a {kind} within {bound} s, got {event}; seen {self.seen}")
        return event[1]

    def _command(self, line):
        self._process.stdin.write(line.encode("utf-8") + b"\n")
        self._process.stdin.flush()

    def click(self, caption):
        """Clicks the button that shows Caption once it is enabled; a "clicked" report follows."""
        self._command("click " + caption)

    def close_window(self):
        self._command("close")

    def end_session(self):
        """Ends the session for the program, as a logoff does; a "session" report follows."""
        self._command("end-session")

    def end(self):
        """Ends the program if it still runs (the watcher ends it when its input ends)."""
        if self._process.poll() is None:
            self._process.stdin.close()
            try:
                self._process.wait(30)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()


def unescape(text):
    """A report's text as the program had it (watch-program writes \\n, \\t and \\\\)."""
    out, chars = [], iter(text)
    for c in chars:
        if c == "\\":
            nxt = next(chars, "")
            out.append({"n": "\n", "t": "\t"}.get(nxt, nxt))
        else:
            out.append(c)
    return "".join(out)


def box(text):
    """A box report's (title, text)."""
    title, _, body = text.partition("\t")
    return unescape(title), unescape(body)
