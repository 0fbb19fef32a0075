#!/usr/bin/python3
"""ba-console.exe itself under wine, started in a folder of its own with its start-up files, its
COM port a pseudo-terminal of the test's own: the window shows, the acceptor's power-up reports
are answered, the close box and the session's end close it, an operator's Accept and Readme act,
the journal keeps it all, and the start-up files' faults give the boxes and exit codes that the
Linux build gives.

    program_test.py --list      the cases' names, one a line (CMake adds a test for each)
    program_test.py CASE        runs one case; exit code 0 when it passes

Paths come from the environment: BA_CONSOLE_EXE, BA_WATCH_EXE, BA_PORT_ROUND_TRIP_EXE,
BA_SCREENSHOTS (where the screenshot goes) and BA_JOURNAL (the Linux build's ba-journal). Each
case uses a COM port of its own, so that cases run in parallel in one wine prefix.
"""

import os
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from wine_program import PtyPort, TestFailure, WatchedProgram, box, missing_port  # noqa: E402

WINDOW_TITLE = "Vadrel Protocol"
START_BOUND = 60  # seconds: a first start of a program in a busy prefix on two cores
ANSWER_BOUND = 5
BILL_VALUES = "\r\n".join(["1", "2", "5", "10", "20", "25", "50", "100", "200", "500", "1000",
                           "2000", "5000", "10000", "20000", "50000"]) + "\r\n"


def comm_ini(port, *more):
    return ("[COMM]\r\nPort=" + port + "\r\nMode=9600,n,8,1\r\n" +
            "".join(line + "\r\n" for line in more)).encode("latin-1")


def check(condition, what):
    if not condition:
        raise TestFailure(what)


def start_console(folder):
    return WatchedProgram(os.environ["BA_WATCH_EXE"], os.environ["BA_CONSOLE_EXE"], folder)


def write_files(folder, files):
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def screenshot(name):
    """The whole screen of the private display into BA_SCREENSHOTS, once it has settled: the
    log catches up at most once a frame, so the picture is taken until two in a row match."""
    folder = os.environ["BA_SCREENSHOTS"]
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    taken = None
    for _ in range(20):
        previous = taken
        subprocess.run(["import", "-window", "root", path], check=True, timeout=60)
        with open(path, "rb") as picture:
            taken = picture.read()
        if taken == previous:
            break


def close_and_expect_exit(console, code):
    console.close_window()
    exit_code = console.expect("exit", START_BOUND)
    check(exit_code == str(code), f"exit code {exit_code}, expected {code}")


def expect_answer(port, report):
    port.write(bytes([report]))
    answer = port.read(1, ANSWER_BOUND)
    check(answer == b"\x02", f"0x{report:02X} answered with {answer!r}, expected 0x02")


# What the rest of the harness stands on: wine carries bytes both ways between a Windows
# program's COM port and the pseudo-terminal behind it.
def wine_carries_bytes_both_ways_over_a_pty(folder):
    port = PtyPort("com2")
    program = subprocess.Popen(["wine", os.environ["BA_PORT_ROUND_TRIP_EXE"], "\\\\.\\COM2"],
                               cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        sent = port.read(1, START_BOUND)
        check(sent == b"\x80", f"the program's byte arrived as {sent!r}")
        port.write(b"\x02")
        output, _ = program.communicate(timeout=START_BOUND)
        check(program.returncode == 0, f"the program read {output!r} (exit {program.returncode})")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        port.close()


# The ways out of the console: its window's close box, and the session's end (a logoff), which
# Windows tells every top-level window of the program.
def by_close_box(console):
    console.close_window()


def by_session_end(console):
    console.end_session()
    agreed = console.expect("session", START_BOUND)
    check(agreed == "agreed", f"the console {agreed} the session's end")


# The console opens the COM port that comm.ini names, shows its window, answers the power-up
# reports and keeps the session in the journal that comm.ini asks for; the way out closes the
# window and the port, ends the journal's session and the program with 0. A port from COM10 on
# has a name that Windows opens only as \\.\COMn.
def power_up_case(port_name, way_out, picture=None):
    def run(folder):
        port = PtyPort(port_name)
        write_files(folder, {"comm.ini": comm_ini(port.name, "Journal=journal.db"),
                             "BILLVALUE.TXT": BILL_VALUES})
        console = start_console(folder)
        try:
            title = console.expect("window", START_BOUND)
            check(title == WINDOW_TITLE, f"the window is titled {title!r}")
            expect_answer(port, 0x80)
            expect_answer(port, 0x8F)
            if picture:
                screenshot(picture)
            way_out(console)
            exit_code = console.expect("exit", START_BOUND)
            check(exit_code == "0", f"exit code {exit_code}, expected 0")
        finally:
            console.end()
            port.close()
        sessions = journal_rows(folder, "SELECT port, settings, ended_us FROM session")
        check(len(sessions) == 1, f"sessions {sessions}")
        session_port, settings, ended = sessions[0]
        check((session_port, settings) == (port.name, "9600,n,8,1"), f"session {sessions[0]}")
        check(ended is not None, "the session has no end")
        received = b"".join(row[0] for row in journal_rows(
            folder, "SELECT bytes FROM entry WHERE kind = 'batch' ORDER BY seq"))
        check(received == b"\x80\x8f", f"the journal received {received!r}")
    return run


def journal_rows(folder, query):
    with sqlite3.connect(os.path.join(folder, "journal.db")) as journal:
        return journal.execute(query).fetchall()


# A bill held in escrow and accepted by the operator: Accept sends 0x02, and the credit that the
# acceptor's 0x10 brings is in the journal as the Linux build's ba-journal reads it.
def an_accepted_bill_is_credited_and_journalled(folder):
    port = PtyPort("com8")
    write_files(folder, {"comm.ini": comm_ini("COM8", "Journal=journal.db"),
                         "BILLVALUE.TXT": BILL_VALUES})
    console = start_console(folder)
    try:
        console.expect("window", START_BOUND)
        expect_answer(port, 0x80)
        port.write(b"\x81\x41")  # a bill of type 2 (worth 2) waits in escrow
        console.click("Accept")
        console.expect("clicked", START_BOUND)
        decision = port.read(1, ANSWER_BOUND)
        check(decision == b"\x02", f"Accept sent {decision!r}")
        port.write(b"\x10")  # stacked; the power-up's answer after it shows it handled
        expect_answer(port, 0x80)
        close_and_expect_exit(console, 0)
    finally:
        console.end()
        port.close()
    credits = subprocess.run([os.environ["BA_JOURNAL"], "credits", "journal.db"], cwd=folder,
                             capture_output=True, text=True, check=True, timeout=60).stdout
    rows = [line.split(",")[2:] for line in credits.splitlines()[1:]]
    check(rows == [["1", "2", "2", "2"]], f"ba-journal credits: {credits!r}")


# Readme shows readme.txt (as UTF-8, its lines ending in CR LF); the journal keeps what it showed.
def readme_shows_the_file_and_the_journal_keeps_it(folder):
    port = PtyPort("com9")
    readme = ["ba-console under wine", "Grüße, 5 €"]
    write_files(folder, {"comm.ini": comm_ini("COM9", "Journal=journal.db"),
                         "BILLVALUE.TXT": BILL_VALUES, "readme.txt": "\r\n".join(readme)})
    console = start_console(folder)
    try:
        console.expect("window", START_BOUND)
        console.click("Readme")
        console.expect("clicked", START_BOUND)
        close_and_expect_exit(console, 0)
    finally:
        console.end()
        port.close()
    actions = journal_rows(folder, "SELECT cause, text FROM entry WHERE kind = 'action'")
    check([(cause, text.splitlines()) for cause, text in actions] == [("Readme", readme)],
          f"the journal's actions: {actions}")


# A start-up case: the files in the folder; its COM port, a pseudo-terminal ("pty"), no device at
# that name ("none") or none named; the box shown (its text's first line, as on Linux); and the
# end: the window shows and closing it ends the program with 0, or the program ends with Exit
# before any window shows.
STARTUP_CASES = {
    "CommIniMissing": dict(
        port=None, device=None, files={"BILLVALUE.TXT": BILL_VALUES},
        box="Cannot open file comm.ini.", exit=None),
    "CommIniOfTwoLines": dict(
        port="com4", device="pty",
        files={"comm.ini": b"[COMM]\r\nPort=COM4\r\n", "BILLVALUE.TXT": BILL_VALUES},
        box="List index out of bounds (2)", exit=None),
    "BillValuesMissing": dict(
        port="com5", device="pty", files={"comm.ini": comm_ini("COM5")},
        box="Cannot open file BILLVALUE.TXT.", exit=None),
    "NulInThePortsName": dict(
        port="com6", device="pty",
        files={"comm.ini": comm_ini("COM6\0"), "BILLVALUE.TXT": BILL_VALUES},
        box="Line 2 of comm.ini holds the control character 0x00.", exit=None),
    "PortThatDoesNotExist": dict(
        port="com7", device="none",
        files={"comm.ini": comm_ini("COM7"), "BILLVALUE.TXT": BILL_VALUES},
        box="The COM1 open error !", exit=1),
}


def startup_case(case):
    def run(folder):
        port = PtyPort(case["port"]) if case["device"] == "pty" else None
        if case["device"] == "none":
            missing_port(case["port"])
        write_files(folder, case["files"])
        console = start_console(folder)
        try:
            title, text = box(console.expect("box", START_BOUND))
            check(text.split("\n", 1)[0] == case["box"],
                  f"the box says {text!r}, expected {case['box']!r}")
            check(title == "", f"the box is titled {title!r}, not with the application's title")
            if case["exit"] is None:
                title = console.expect("window", START_BOUND)
                check(title == WINDOW_TITLE, f"the window is titled {title!r}")
                close_and_expect_exit(console, 0)
            else:
                code = console.expect("exit", START_BOUND)
                check(code == str(case["exit"]), f"exit code {code}, expected {case['exit']}")
        finally:
            console.end()
            if port:
                port.close()
    return run


CASES = {
    "WineCarriesBytesBothWaysOverAPty": wine_carries_bytes_both_ways_over_a_pty,
    "TheConsoleAnswersThePowerUpAndKeepsItsJournal":
        power_up_case("com3", by_close_box, picture="windows-wine.png"),
    "TheSessionsEndClosesThePortAndEndsTheJournal": power_up_case("com10", by_session_end),
    "AnAcceptedBillIsCreditedAndJournalled": an_accepted_bill_is_credited_and_journalled,
    "ReadmeShowsTheFileAndTheJournalKeepsIt": readme_shows_the_file_and_the_journal_keeps_it,
    **{"Startup." + name: startup_case(case) for name, case in STARTUP_CASES.items()},
}


def main(argv):
    if argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    if len(argv) != 2 or argv[1] not in CASES:
        print(f"usage: {argv[0]} --list | CASE", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="ba-wine-") as folder:
        try:
            CASES[argv[1]](folder)
        except TestFailure as failure:
            print(f"{argv[1]}: {failure}", file=sys.stderr)
            return 1
    print(f"{argv[1]}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
