"""A real terminal under tmux, with a shell in it: keys go in, and the screen is read back."""
import os
import subprocess
import tempfile

from game import wait_until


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
