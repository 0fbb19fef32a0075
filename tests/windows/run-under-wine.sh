#!/usr/bin/env bash
# Runs the Windows build's tests under wine (every test of that build is one, labelled with its
# area: runtime, controls, graphics, memo, comm, console, program):
#
#   tests/windows/run-under-wine.sh BUILD [HOST] [-- CTEST-ARGUMENTS...]
#
# BUILD is the Windows build folder, HOST a Linux build of the same tree (default BUILD/host).
# One wine prefix serves the whole run: a new one in BUILD/wine-prefix, booted once, with wine
# asked to install nothing (no Mono, no Gecko) and to print only its errors (so that a test that
# fails shows wine's reason beside its own output). A private Xvfb on a free display is its
# screen; COM1 is linked to a pseudo-terminal held here (its master read by nobody) for the tests
# that need a port to exist. The Linux build's pictures of the digit panels, made first, are named
# to the graphics tests by BA_PANEL_REFERENCES, its ba-journal to the program's tests by
# BA_JOURNAL. The X server, the pseudo-terminal and the wineserver are stopped on the way out,
# whatever the outcome. Screenshots go to BUILD/screenshots.
#
# A step that fails ends the run and says why; a step of the prefix's boot prints its log
# (BUILD/wine-services.log, where wine's services write) to standard error.
#
# Variables a caller may set:
#   BA_WINE_PREFIX        the prefix's folder instead of BUILD/wine-prefix (removed and made anew;
#                         a folder that is no wine prefix is refused)
#   BA_WINE_DISPLAY_FROM  the first X display tried for the private Xvfb (default 66)
#   BA_WINE_DISPLAY_TO    the last one tried (default 999); both from 1 to 999
set -euo pipefail

# Debian's wine runs without wine's preloader, so nothing keeps free the addresses that Windows
# programs are given: Linux starts a program's heap anywhere in the gigabyte above it, and wine64's
# heap (the program sits at 0x7d000000) lands now and then on 0x7ffe0000, where wine must map the
# shared user data. That process ends at once ("failed to map the shared user data: c0000018"),
# about one start in two thousand: a test failing with no output of its own, or a boot step.
# Without address randomization, which every process of the run inherits, the heap starts right
# above the program.
if (((0x$(</proc/self/personality) & 0x0040000) == 0)); then
    exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

usage() {
    echo "usage: run-under-wine.sh BUILD [HOST] [-- CTEST-ARGUMENTS...]" >&2
    exit 2
}
fail() {
    echo "run-under-wine: $*" >&2
    exit 1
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

export WINEPREFIX=${BA_WINE_PREFIX:-$build/wine-prefix}
export WINEDEBUG=-all,err+all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
services_log=$build/wine-services.log

display_from=${BA_WINE_DISPLAY_FROM:-66}
display_to=${BA_WINE_DISPLAY_TO:-999}
for number in "$display_from" "$display_to"; do
    [[ $number =~ ^[0-9]+$ ]] && ((10#$number >= 1 && 10#$number <= 999)) ||
        fail "displays are looked for from :1 to :999, not :$number"
done
((10#$display_from <= 10#$display_to)) ||
    fail "BA_WINE_DISPLAY_FROM ($display_from) is above BA_WINE_DISPLAY_TO ($display_to)"

xvfb_pid=
pty_pid=
booted=false
# The wineserver's own folder: Debian's wine makes one under $TMPDIR for each prefix and names it
# in the prefix's "wineserver" file. Left behind, one would pile up for each run.
server_folder() {
    local name
    name=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
    [[ $name == wine-* && $name != */* ]] && echo "${TMPDIR:-/tmp}/$name"
}
# Ends the prefix's wineserver, if one runs, and waits until it has gone.
end_wineserver() {
    wineserver -k 2>/dev/null || true
    local folder
    folder=$(server_folder)
    [[ -z $folder ]] || rm -rf "$folder"
}
cleanup() {
    [[ -z $pty_pid ]] || kill "$pty_pid" 2>/dev/null || true
    ! $booted || end_wineserver
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

# A private X server on the first free display of the range; Xvfb writes the display's number to
# the pipe once it takes connections, and ends at once when the display is taken.
start_display() {
    local number
    for ((number = 10#$display_from; number <= 10#$display_to; number++)); do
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
    fail "no free X display from :$display_from to :$display_to"
}

# One step of the prefix's boot, its output added to the services' log.
boot_step() {
    local status=0
    "$@" >>"$services_log" 2>&1 </dev/null || status=$?
    ((status == 0)) && return
    echo "run-under-wine: '$*' failed with exit code $status; $services_log:" >&2
    cat "$services_log" >&2
    exit 1
}

# A new prefix, its wineserver kept for the whole run (so that wine's services, started by the
# boot, are not started again, and left holding a test's output, by each test).
boot_prefix() {
    if [[ -e $WINEPREFIX && ! -f $WINEPREFIX/system.reg ]]; then
        fail "$WINEPREFIX is no wine prefix; it is left alone"
    fi
    # A wineserver still serving the old prefix (its run was killed) may take the new one for its
    # own: where the server's folder is named after the prefix folder's inode (upstream wine, and
    # Debian's under /run/user), a folder made anew in its place often gets the same inode, and
    # "wineserver -p" then ends at once (exit code 2).
    [[ ! -e $WINEPREFIX ]] || end_wineserver
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX" "$build/screenshots"
    : >"$services_log"
    booted=true
    boot_step wineserver -p
    boot_step wineboot -i
    # Xvfb has no window manager: wine draws the windows' frames itself instead of waiting for
    # one (as a managed window it waits up to 2 s for a manager to withdraw it each time it hides).
    boot_step wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
}

# COM1 of the prefix: the slave of a pseudo-terminal held open by a process of ours.
link_com1() {
    exec {ready}< <(exec /usr/bin/python3 - "$WINEPREFIX/dosdevices/com1" <<'PY'
import os, signal, sys, tty
master, slave = os.openpty()
tty.setraw(slave)
link = sys.argv[1]
if os.path.lexists(link):
    os.remove(link)
os.symlink(os.ttyname(slave), link)
print("linked", flush=True)
signal.sigwait([signal.SIGTERM])
PY
    )
    pty_pid=$!
    local linked=
    read -r -t 30 -u "$ready" linked || true
    exec {ready}<&-
    [[ $linked == linked ]] || fail "COM1 could not be linked"
}

# The Linux build's pictures of the panels, for the graphics tests; its ba-journal, with which
# the program's tests read the journal that the Windows build wrote.
use_host_build() {
    local log=$build/host-tools.log
    cmake --build "$host" --target ba-panel-references ba-journal >"$log" 2>&1 ||
        { cat "$log" >&2; fail "the host tools were not built in $host"; }
    export BA_JOURNAL=$host/bin/ba-journal
    local folder=$build/panel-references
    rm -rf "$folder"
    QT_QPA_PLATFORM=offscreen QT_NO_GLIB=1 "$host/bin/ba-panel-references" "$folder" >"$log" 2>&1 ||
        { cat "$log" >&2; fail "ba-panel-references did not make the panels' pictures"; }
    BA_PANEL_REFERENCES=$(winepath -w "$folder" 2>>"$services_log") ||
        fail "winepath could not name $folder in the prefix; see $services_log"
    export BA_PANEL_REFERENCES
}

start=$SECONDS
start_display
boot_prefix
echo "run-under-wine: prefix $WINEPREFIX booted on display $DISPLAY in $((SECONDS - start)) s"
link_com1
use_host_build

status=0
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 "$@" || status=$?
echo "run-under-wine: $((SECONDS - start)) s in all"
exit "$status"
