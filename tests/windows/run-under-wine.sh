#!/usr/bin/env bash
# Runs the Windows build's tests under wine (every test of that build is one, labelled with its
# area: runtime, controls, graphics, memo, comm, console, program):
#
#   tests/windows/run-under-wine.sh BUILD [HOST] [-- CTEST-ARGUMENTS...]
#
# BUILD is the Windows build folder, HOST a Linux build of the same tree (default
# BUILD/host). One wine prefix serves the whole run: a new one in BUILD/wine-prefix (or
# $BA_WINE_PREFIX), booted once, with wine asked to install nothing (no Mono, no Gecko) and to
# print nothing of its own. A private Xvfb on a free display is its screen; COM1 is linked to a
# pseudo-terminal held here (its master read by nobody) for the tests that need a port to
# exist. The Linux build's pictures of the digit panels, made first, are named to the graphics
# tests by BA_PANEL_REFERENCES, its ba-journal to the program's tests by BA_JOURNAL. The X server, the pseudo-terminal and the wineserver are stopped
# on the way out, whatever the outcome. Screenshots go to BUILD/screenshots.
set -euo pipefail

usage() {
    echo "usage: run-under-wine.sh BUILD [HOST] [-- CTEST-ARGUMENTS...]" >&2
    exit 2
}
(($#)) || usage
build=$(cd "$1" && pwd)
shift
host=$build/host
if (($#)) && [[ $1 != -- ]]; then
    host=$(cd "$1" && pwd)
    shift
fi
if (($#)); then
    [[ $1 == -- ]] || usage
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX=${BA_WINE_PREFIX:-$build/wine-prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

xvfb_pid=
pty_pid=
cleanup() {
    [[ -z $pty_pid ]] || kill "$pty_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

# A private X server on the first free display from :66 (or $BA_WINE_DISPLAY_FROM) on; Xvfb
# writes the display's number to the pipe once it takes connections, and ends at once when the
# display is taken.
start_display() {
    local number
    for ((number = ${BA_WINE_DISPLAY_FROM:-66}; number < 200; number++)); do
        [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
        exec {ready}< <(exec Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -displayfd 1 \
            2>/dev/null)
        xvfb_pid=$!
        local shown=
        read -r -t 30 -u "$ready" shown || true
        exec {ready}<&-
        if [[ $shown == "$number" ]]; then
            export DISPLAY=:$number
            return
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "run-under-wine: no free X display" >&2
    exit 1
}

# COM1 of the prefix: the slave of a pseudo-terminal held open by a process of ours.
link_com1() {
    exec {ready}< <(exec /usr/bin/python3 - "$WINEPREFIX/dosdevices/com1" <<'EOF'
import os, signal, sys, tty
master, slave = os.openpty()
tty.setraw(slave)
link = sys.argv[1]
if os.path.lexists(link):
    os.remove(link)
os.symlink(os.ttyname(slave), link)
print("linked", flush=True)
signal.sigwait([signal.SIGTERM])
EOF
    )
    pty_pid=$!
    local linked=
    read -r -t 30 -u "$ready" linked || true
    exec {ready}<&-
    [[ $linked == linked ]] || { echo "run-under-wine: COM1 could not be linked" >&2; exit 1; }
}

# The Linux build's pictures of the panels, for the graphics tests; its ba-journal, with which
# the program's tests read the journal that the Windows build wrote.
use_host_build() {
    cmake --build "$host" --target ba-panel-references ba-journal >/dev/null
    export BA_JOURNAL=$host/bin/ba-journal
    local folder=$build/panel-references
    rm -rf "$folder"
    QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 "$host/bin/ba-panel-references" "$folder" \
        >"$build/panel-references.log" 2>&1 ||
        { cat "$build/panel-references.log" >&2; exit 1; }
    BA_PANEL_REFERENCES=$(winepath -w "$folder" 2>/dev/null)
    export BA_PANEL_REFERENCES
}

start=$SECONDS
start_display
if [[ -e $WINEPREFIX && ! -f $WINEPREFIX/system.reg ]]; then
    echo "run-under-wine: $WINEPREFIX is no wine prefix; it is left alone" >&2
    exit 1
fi
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX" "$build/screenshots"
# A persistent wineserver for the whole run, so that wine's services, started by the boot, are
# not started again (and left holding a test's output) by each test. Their output goes to a log.
wineserver -p >"$build/wine-services.log" 2>&1 </dev/null
wineboot -i >>"$build/wine-services.log" 2>&1 </dev/null
# Xvfb has no window manager: wine draws the windows' frames itself instead of waiting for one
# (as a managed window it waits up to 2 s for a manager to withdraw it each time it hides).
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    >>"$build/wine-services.log" 2>&1 </dev/null
echo "run-under-wine: prefix $WINEPREFIX booted on display $DISPLAY in $((SECONDS - start)) s"
link_com1
use_host_build

status=0
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@" || status=$?
echo "run-under-wine: $((SECONDS - start)) s in all"
exit "$status"
