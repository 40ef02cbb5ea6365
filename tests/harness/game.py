"""A real driver on a copy of a mudlib, with pseudo-terminals for its serial lines."""
import contextlib
import itertools
import os
import re
import select
import shutil
import subprocess
import tempfile
import time
import tty
import unittest
from pathlib import Path

TESTS = Path(__file__).resolve().parent.parent

# Only ever reached by a test that is failing, so it can allow for a very busy machine: a search that runs into the
# regular expressions' bound takes many seconds under the sanitizers, and several of them may make up one test.
PATIENCE = 150

SANITIZER_REPORT = re.compile(r"ERROR: \w+Sanitizer|: runtime error: |Assertion .* failed")
GARBAGE_REPORT = re.compile(r"blocks freed|left unreferenced")


def driver_path():
    """The program under test, as the runner was told."""
    return Path(os.environ["CORVANE_DRIVER"]).resolve()


def compat_mode():
    return "compat" in driver_path().name


def wait_until(condition, what):
    """Returns the first true answer of `condition`."""
    deadline = time.monotonic() + PATIENCE
    while not (answer := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.005)
    return answer


@contextlib.contextmanager
def mounted(target, *arguments):
    """Mounts a file system, or binds a file, at `target` for the time of a `with`. Skips the test where the host does
    not let it: only root can mount."""
    result = subprocess.run(["mount", *map(str, arguments), str(target)], capture_output=True, text=True)
    if result.returncode != 0:
        raise unittest.SkipTest(f"cannot mount here: {result.stderr.strip()}")
    try:
        yield Path(target)
    finally:
        subprocess.run(["umount", "-l", str(target)], check=True)


class Line:
    """The far end of a serial line. Text is Latin-1, and CR LF reads as LF."""

    def __init__(self, game, device):
        self.game = game
        self.device = device
        self.tokens = itertools.count()
        self.plug_in()

    def plug_in(self):
        """Puts a new pseudo-terminal behind the device's name: for a modem line, a call."""
        self.fd, self.near_end = os.openpty()
        tty.setraw(self.near_end)
        self.received = b""
        self.device.symlink_to(os.ttyname(self.near_end))

    def hang_up(self):
        if self.fd is not None:
            self.device.unlink()
            os.close(self.fd)
            os.close(self.near_end)
            self.fd = None

    def send_bytes(self, data):
        while data:
            data = data[os.write(self.fd, data) :]

    def send(self, text):
        self.send_bytes(text.encode("latin-1") + b"\n")

    def receive(self, seconds):
        """Takes in what arrives within that time. Returns whether anything did."""
        if not select.select([self.fd], [], [], seconds)[0]:
            return False
        self.received += os.read(self.fd, 1 << 16)
        return True

    def expect(self, text):
        """Waits for `text`. Returns what came before it, and forgets both."""
        wanted = text.replace("\n", "\r\n").encode("latin-1")
        deadline = time.monotonic() + PATIENCE
        while wanted not in self.received:
            if not self.receive(0.05) and (not self.game.is_running() or time.monotonic() > deadline):
                raise AssertionError(f"{text!r} never came after {self.received[-2000:]!r}\n{self.game.output()[-6000:]}")
        before, _, self.received = self.received.partition(wanted)
        return before.decode("latin-1").replace("\r\n", "\n")

    def command(self, text):
        """Gives the test user a command. Returns all output up to its end, also when it ends in an error."""
        token = next(self.tokens)
        self.send(f"{text}\nping {token}")
        return self.expect(f"pong {token}\n")

    def run(self, statements):
        """Runs VXC statements, which have the locals a, b, c and i. Returns the output."""
        return self.command("run " + statements)

    def value(self, expression):
        """The value of a VXC expression, as %O prints it."""
        return self.run(f'printf("%O", {expression});')


class Game:
    """Use it in a `with`. On the way out the driver is stopped, and a crash or a sanitizer's report fails the test.

    `files` maps names to texts that are added to the mudlib; the lines numbered in `modems` are modem lines.
    Further keywords go to subprocess.Popen.
    """

    def __init__(self, files=None, options=(), lines=1, modems=(), mudlib=TESTS / "mudlib", driver=None, env=None, **popen):
        self.directory = Path(tempfile.mkdtemp(prefix="corvane-"))
        self.mudlib = self.directory / "mudlib"
        shutil.copytree(mudlib, self.mudlib)
        (self.mudlib / "scratch").mkdir(exist_ok=True)
        numbers = range(1, lines + 1)
        self.write("serial", "".join(f"{n} 9600 {'y' if n in modems else 'n'}\n" for n in numbers))
        for name, text in (files or {}).items():
            self.write(name, text)

        self.lines = {n: Line(self, self.directory / f"line{n}") for n in numbers}
        devices = {f"MUD_COM{n}": str(line.device) for n, line in self.lines.items()}
        self.arguments = [driver or driver_path(), "-m", self.mudlib, *options]
        self.popen = {"stdin": subprocess.DEVNULL, "env": {**os.environ, **devices, **(env or {})}, **popen}
        self.start()

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        status = self.process.poll()
        self.kill()
        output = self.output()
        self.clean_up()
        if not failure and (SANITIZER_REPORT.search(output) or (status is not None and status < 0 and not self.killed)):
            raise AssertionError(f"the driver crashed with status {status}:\n{output[-8000:]}")

    def clean_up(self):
        for line in self.lines.values():
            line.hang_up()
        shutil.rmtree(self.directory)

    def start(self):
        """Starts the driver; again after it has ended, on the same files and lines."""
        self.killed = False
        with open(self.directory / "output", "ab") as output:
            self.process = subprocess.Popen(self.arguments, stdout=output, stderr=output, **self.popen)

    def kill(self):
        if self.is_running():
            self.killed = True
            self.process.kill()
            self.process.wait()

    def is_running(self):
        return self.process.poll() is None

    def wait(self):
        """Waits for the driver to end. Returns its exit status."""
        return self.process.wait(PATIENCE)

    def write(self, name, text):
        path = self.mudlib / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text if isinstance(text, bytes) else text.encode("latin-1"))

    def read(self, name):
        return (self.mudlib / name).read_bytes().decode("latin-1")

    def output(self):
        """All that the driver has written to its standard output and error."""
        return (self.directory / "output").read_bytes().decode("latin-1")

    def forget_output(self):
        """For a long test, while the driver is known to be well."""
        os.truncate(self.directory / "output", 0)

    def connect(self, number=1, greeting="Welcome.\n"):
        """Presses Enter on a line until it is greeted. Returns the line."""
        line = self.lines[number]

        def is_answered():
            return not self.is_running() or line.receive(0.2) or line.send("")

        line.send("")
        wait_until(is_answered, f"an answer on line {number}")
        line.expect(greeting)
        return line

    def collect_garbage(self, line):
        """Has the test user on `line` ask for a collection. Returns its report, empty when it freed nothing."""
        seen = len(self.output())
        line.command("collect")
        report = self.output()[seen:]
        return report if GARBAGE_REPORT.search(report) else ""
