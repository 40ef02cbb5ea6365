"""A test user who is in the editor."""
import re

FAILED = "Unrecognized or failed command.\n"


class Editor:
    """Starts the editor on `name`, after writing `text` there if there is any. `greeting` is what it says first."""

    def __init__(self, game, line, text=None, name="scratch/text", start=None):
        self.game = game
        self.line = line
        self.name = name
        if text is not None:
            game.write(name, text)
        self.greeting = self.type("!run " + (start or f'ed("/{name}");'))

    def type(self, *lines):
        """Types lines. Returns what they print, without the prompts."""
        token = next(self.line.tokens)
        for text in lines:
            self.line.send(text)
        self.line.send(f"!ping {token}")
        return re.sub(r"(?m)^:+|:+\Z", "", self.line.expect(f"pong {token}\n").replace("*\b", ""))

    def saved_text(self):
        """Writes the buffer and leaves. Returns what the file holds then."""
        answer = self.type("x")
        assert answer.endswith("Exit from ed.\n"), answer
        return self.game.read(self.name)
