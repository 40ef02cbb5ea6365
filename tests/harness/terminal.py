"""A real terminal under tmux, with a shell in it: keys go in, and the screen is read back."""
import os
import shlex
import signal
import subprocess
import tempfile

from game import Game, wait_until


class Terminal:
    """Use it in a `with`. Its tmux server is its own, and ends with it."""

    def __init__(self, columns=80, rows=24, env=None):
        self.directory = tempfile.TemporaryDirectory(prefix="corvane-")
        self.env = {**os.environ, **(env or {})}
        self.tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), "env", "PS1=shell$ ", "sh")
        self.expect("shell$")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
        self.directory.cleanup()

    def close(self):
        self.tmux("kill-server", check=False)

    def tmux(self, *arguments, check=True):
        command = ["tmux", "-S", f"{self.directory.name}/socket", "-f", os.devnull, *arguments]
        return subprocess.run(command, env=self.env, check=check, capture_output=True, errors="replace").stdout

    def press(self, *keys):
        """Keys by tmux's names: "F2", "M-x", "PPage"."""
        self.tmux("send-keys", *keys)

    def enter(self, text):
        # tmux takes a semicolon at the end of an argument for the end of its own command.
        self.tmux("send-keys", "-l", text + "\r")

    def resize(self, columns, rows):
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def rows(self, colours=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if colours else [])).splitlines()

    def wait_for(self, condition):
        """Returns the first rows of the screen that satisfy `condition`."""
        try:
            return wait_until(lambda: condition(rows := self.rows()) and rows, "the screen")
        except AssertionError:
            raise AssertionError("the screen stayed at:\n" + "\n".join(self.rows())) from None

    def expect(self, text, row=None):
        """Waits until `text` is on the screen, in that row if one is given. Returns the rows."""
        return self.wait_for(lambda rows: any(text in each for each in (rows if row is None else rows[row : row + 1])))


class GameOnTerminal(Game):
    """Started from the terminal's shell, which then prints the driver's exit status."""

    def __init__(self, files=None, options=(), size=(80, 24), logged=True, terminal_type="$TERM", **others):
        self.size, self.logged, self.terminal_type = size, logged, terminal_type
        super().__init__(files, options, **others)

    def start(self):
        self.terminal = Terminal(*self.size, env=self.popen["env"])
        (self.directory / "output").touch()
        command = shlex.join(map(str, self.arguments)) + (" >output 2>&1" if self.logged else "")
        (self.directory / "start").write_text(f"echo $$ >pid; TERM={self.terminal_type} exec {command}\n")
        self.terminal.enter(f"cd {self.directory}; stty -g >modes; sh start; echo status $?")

    def pid(self):
        return int((self.directory / "pid").read_text())

    def is_running(self):
        try:
            with open(f"/proc/{self.pid()}/cmdline") as command:
                return str(self.mudlib) in command.read()
        except OSError:
            return False

    def expect_shell(self, status):
        """Waits for the driver to end with `status` and for the shell to work as before. Returns the rows at the end."""
        rows = self.terminal.wait_for(lambda rows: f"status {status}" in rows)
        self.terminal.enter('test "$(stty -g)" = "$(cat modes)" && echo same-$((1 + 1))')
        self.terminal.expect("same-2")
        return rows

    def __exit__(self, *_):
        if self.is_running():
            os.kill(self.pid(), signal.SIGKILL)
        self.terminal.__exit__()
        self.clean_up()
