#!/usr/bin/env python3
"""The Blowfish prompt of the Windows build on a real console: Wine's console
drawn on a pseudo-terminal, in which console_host_scenario runs the prompt
scenario as a shell would and then tells whether the console echoes again.

usage: ConsolePromptUnderWine.py CASE HOST SCENARIO EMULATOR...
  CASE typed        the password typed at the prompt: not shown, and it keys
  CASE interrupted  Ctrl-C at the prompt: the program ends, the console
                    echoes again
Exits 0 when the case holds; otherwise says what the console showed.

Wine's console takes the terminal over (raw mode) at the program's first
read; what is typed before that, the terminal itself echoes and keeps, so
typing ahead of the prompt cannot be shown here.
"""
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import termios
import time

# The console draws each character between cursor sequences, and blanks as
# sequences too: compare what it shows without them and without white space.
DRAWING = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\s")
PASSWORD = b"hunter2"


def shown(raw):
    return DRAWING.sub(b"", raw)


def sealed_from_file(emulator, scenario, folder):
    """The scenario's line for the password read from a file."""
    with open(os.path.join(folder, "typed"), "wb") as typed:
        typed.write(PASSWORD + b"\n")
    out = subprocess.run(emulator + [scenario, "typed"], cwd=folder, capture_output=True,
                         timeout=120).stdout
    found = re.search(rb"sealed [0-9a-f]{16}", out)
    if not found:
        sys.exit("the scenario keyed from a file printed: %r" % out)
    return shown(found.group(0))


class Console:
    def __init__(self, command, folder):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            # Wine draws a console on the terminal only for a terminal type
            # it knows; otherwise the terminal echoes by itself.
            os.environ["TERM"] = "xterm"
            os.execvp(command[0], command)
        self.raw = b""

    def type(self, text):
        os.write(self.fd, text)

    def read_until(self, pattern, seconds=60):
        end = time.time() + seconds
        while not re.search(pattern, shown(self.raw)) and time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.5)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 4096)
            except OSError:
                return
            if not data:
                return
            self.raw += data

    def wait_for_console(self, seconds=60):
        """Until Wine's console reads the terminal itself."""
        end = time.time() + seconds
        while termios.tcgetattr(self.fd)[3] & termios.ICANON and time.time() < end:
            time.sleep(0.05)

    def close(self):
        try:
            os.kill(self.pid, 9)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def main():
    case, host, scenario = sys.argv[1:4]
    emulator = sys.argv[4:]
    with tempfile.TemporaryDirectory() as folder:
        expected = sealed_from_file(emulator, scenario, folder)
        console = Console(emulator + [host, scenario], folder)
        try:
            console.read_until(b"Enteryourpassword:")
            console.wait_for_console()
            if case == "typed":
                console.type(PASSWORD + b"\r")
            elif case == "interrupted":
                console.type(b"hun\x03")
            console.read_until(rb"echo(on|off)")
            text = shown(console.raw)
        finally:
            console.close()
    failures = []
    if b"host:exit" not in text:
        failures.append("the host never reported")
    if b"echoon" not in text:
        failures.append("the console does not echo afterwards")
    if case == "interrupted":
        if b"sealed" in text:
            failures.append("Ctrl-C did not end the program")
    else:
        if expected not in text:
            failures.append("the typed password did not key the cipher (%s)" % expected.decode())
        if case == "typed" and PASSWORD in text:
            failures.append("the typed password was shown")
    if failures:
        print("console showed: %r" % text)
        sys.exit("; ".join(failures))
    print("ok: %s" % case)


main()
