#!/usr/bin/env python3
"""null_modem.py COMMAND...: runs COMMAND with two COM ports of the wine prefix wired together.

Two pseudo-terminals are made and linked as COMn and COMn+1 in $WINEPREFIX/dosdevices (the first
free pair from COM10 on); what is written to one port is read from the other, both ways, as over
a null-modem cable. COMMAND finds the names in BA_NULL_MODEM ("COM10 COM11"). The links are
removed when COMMAND ends, and its exit code is this program's."""
import os
import selectors
import signal
import subprocess
import sys
import threading
import tty


def dosdevices():
    prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    return os.path.join(prefix, "dosdevices")


def link_pair(folder, slaves):
    for number in range(10, 250, 2):
        links = [os.path.join(folder, "com%d" % (number + i)) for i in range(2)]
        made = []
        try:
            for link, slave in zip(links, slaves):
                os.symlink(slave, link)
                made.append(link)
            return number, links
        except FileExistsError:
            for link in made:
                os.unlink(link)
    sys.exit("null_modem.py: no free pair of COM ports in " + folder)


def shuttle(masters, stop_read):
    selector = selectors.DefaultSelector()
    for index, master in enumerate(masters):
        selector.register(master, selectors.EVENT_READ, masters[1 - index])
    selector.register(stop_read, selectors.EVENT_READ, None)
    while True:
        for key, _ in selector.select():
            if key.data is None:
                return
            try:
                data = os.read(key.fd, 4096)
            except OSError:
                continue
            view = memoryview(data)
            while view:
                view = view[os.write(key.data, view):]


def main():
    # A run that is stopped still removes its links (finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    pairs = [os.openpty() for _ in range(2)]
    masters = [master for master, _ in pairs]
    for _, slave in pairs:
        tty.setraw(slave)  # kept open, so that a port closed by the test never hangs up
    slaves = [os.ttyname(slave) for _, slave in pairs]
    os.makedirs(dosdevices(), exist_ok=True)
    number, links = link_pair(dosdevices(), slaves)
    stop_read, stop_write = os.pipe()
    wire = threading.Thread(target=shuttle, args=(masters, stop_read), daemon=True)
    wire.start()
    env = dict(os.environ, BA_NULL_MODEM="COM%d COM%d" % (number, number + 1))
    try:
        return subprocess.call(sys.argv[1:], env=env)
    finally:
        os.write(stop_write, b"x")
        wire.join()
        for link in links:
            os.unlink(link)


if __name__ == "__main__":
    sys.exit(main())
