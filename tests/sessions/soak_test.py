"""Sixteen random players. The game stays up, loses no answer, and its memory in use comes back to its level.

`make soak` sets SOAK_COMMANDS to a long run, and SOAK_SEED gives other players.
"""
import os
import random
import re
import select
import sys
import time
import unittest
from collections import Counter, deque
from pathlib import Path

from game import GARBAGE_REPORT, PATIENCE, Game, wait_until

COMMANDS = int(os.environ.get("SOAK_COMMANDS", 4000))
LINES = 16
MODEMS = range(13, LINES + 1)
ROOMS = 4
SCENES_TYPED_AHEAD = 6
SECONDS_BETWEEN_KNOCKS = 0.1

# The caches of the driver hold a few names more or fewer.
MEMORY_TOLERANCE = 16384

# The functions of soak/player.c, each with how often it is done.
DEEDS = {
    **dict.fromkeys(["walk", "look", "talk", "whisper", "remember", "make", "give", "wake", "swap_out"], 100),
    **dict.fromkeys(["save", "restore", "smash", "disguise", "simplify", "stop_spying", "edit", "ask"], 40),
    **dict.fromkeys(["yell", "blunder", "change_prompt", "spy", "update", "change_body"], 15),
    **dict.fromkeys(["collect_garbage", "update_master", "quit", "kick", "banish"], 2),
}
HANG_UP_CHANCE = 0.02
PLAIN_COMMANDS = ["poke thing", "poke", "dance", "", "status", "status swap"]
ED_COMMANDS = ["a\nint f() { return 1; }\n.", "i\nsyntax error {\n.", "1,$p", "1d", "1,$s/1/2/g", "1t$", "1,2j", "w", "z", "I"]

EVENT = re.compile(rb"<(\d+)\.(\d+)>|(Welcome)\.\r\n|Closing down\.\r\n")
LONGEST_EVENT = 20


def ask(line, command):
    """Like Line.command, for a user who may be in the editor."""
    token = next(line.tokens)
    line.send(f"!{command}\n!ping {token}")
    return line.expect(f"pong {token}\n")


class Player:
    """Types scenes on a line, and expects an answer to each deed, in order, for as long as the connection lasts."""

    def __init__(self, line, number, figures):
        self.line, self.number, self.figures = line, number, figures
        self.chance = random.Random(f"{os.environ.get('SOAK_SEED')} {number}")
        self.is_connected = False
        self.awaited = deque()
        self.serial = self.typed = 0
        self.recent = b""
        self.last_knock = 0
        self.last_answer = time.monotonic()

    def deed(self, name):
        """The "!" gets it past an editor or a question."""
        self.serial += 1
        self.awaited.append(self.serial)
        return f"!do {self.number}.{self.serial} {name}\n"

    def scene(self):
        (name,) = self.chance.choices(list(DEEDS), DEEDS.values())
        text = self.deed(name)
        if name == "edit":
            text += "\n".join([*self.chance.choices(ED_COMMANDS, k=4), self.chance.choice("xQ"), ""])
        elif name == "ask" or self.chance.random() < 0.2:
            text += self.chance.choice(PLAIN_COMMANDS) + "\n"
        return text

    def act(self):
        if not self.is_connected:
            self.knock()
        elif not self.awaited:
            text = "".join(self.scene() for _ in range(SCENES_TYPED_AHEAD)) + self.deed("look")
            self.line.send_bytes(text.encode())
            self.typed = text.count("\n")
            if self.number in MODEMS and self.chance.random() < HANG_UP_CHANCE:
                self.hang_up()

    def is_overdue(self):
        return time.monotonic() > self.last_answer + PATIENCE

    def knock(self):
        if time.monotonic() > self.last_knock + SECONDS_BETWEEN_KNOCKS:
            self.last_knock = time.monotonic()
            self.line.send("")

    def hang_up(self):
        self.figures["hang-ups"] += 1
        self.line.hang_up()
        self.line.plug_in()
        self.part()

    def part(self):
        self.is_connected = False
        self.awaited.clear()

    def listen(self):
        old = len(self.line.received)
        self.line.receive(0)
        self.recent = (self.recent + self.line.received[old:])[-2000:]
        end = 0
        for event in EVENT.finditer(self.line.received):
            end = event.end()
            if event[3]:
                self.figures["connections"] += not self.is_connected
                self.is_connected, self.last_answer = True, time.monotonic()
            elif not event[1]:
                self.part()
            elif int(event[1]) == self.number:
                self.note_answer(int(event[2]))
        self.line.received = self.line.received[end:][-LONGEST_EVENT:]

    def note_answer(self, serial):
        # What was typed ahead before a connection ended may be carried out in the next.
        if not self.awaited or serial < self.awaited[0]:
            return
        assert serial == self.awaited.popleft(), f"line {self.number} lost the answer before {serial}"
        self.last_answer = time.monotonic()
        if not self.awaited:
            self.figures["commands"] += self.typed


class Soak(unittest.TestCase):
    def setUp(self):
        files = {"soak/" + path.name: path.read_text() for path in Path(__file__).with_name("soak").iterdir()}
        files.update({f"soak/room{number}.c": "int visits;\nvoid init() { visits++; }\n" for number in range(ROOMS)})
        self.game = self.enterContext(Game(files, ["-Msoak/master"], lines=LINES, modems=MODEMS))
        self.figures = Counter()
        self.players = [Player(self.game.lines[number], number, self.figures) for number in range(1, LINES + 1)]

    def listen(self):
        ready = select.select([player.line.fd for player in self.players], [], [], SECONDS_BETWEEN_KNOCKS)[0]
        for player in self.players:
            if player.line.fd in ready:
                player.listen()
            if player.is_overdue() or not self.game.is_running():
                self.fail(f"line {player.number} awaits {list(player.awaited)} after {player.recent!r}\n{self.game.output()[-6000:]}")

    def play(self, commands):
        goal = self.figures["commands"] + commands
        for player in self.players:
            player.last_answer = time.monotonic()
        while self.figures["commands"] < goal:
            for player in self.players:
                player.act()
            self.listen()
        while any(player.awaited for player in self.players):
            self.listen()

    def clear_world(self):
        """Returns the line of the one user who is left."""
        for number in MODEMS:
            self.game.lines[number].hang_up()
        keeper = self.players[0]
        wait_until(lambda: keeper.listen() or keeper.is_connected or keeper.knock(), "a connection")
        wait_until(lambda: "is empty" in ask(keeper.line, "run __MASTER_OBJECT__->clear_world();"), "an empty world")
        return keeper.line

    def memory_at_rest(self):
        """The bytes in use when the only user has just come, and so holds nothing."""
        keeper = self.clear_world()
        keeper.send("!do 0 quit")
        keeper.expect("Closing down.\n")
        self.players[0].part()
        self.clear_world()
        ask(keeper, "collect")
        sizes = {letter: int(size) for size, letter in re.findall(r"(\d+) \((\w)\)\n", ask(keeper, "malloc"))}
        for number in MODEMS:
            self.game.lines[number].plug_in()
            self.players[number - 1].part()
        return sizes["b"] - sizes["d"] + sizes["e"]

    def test_the_game_outlasts_its_players(self):
        self.play(COMMANDS // 4)
        level = self.memory_at_rest()
        self.play(COMMANDS - COMMANDS // 4)
        final = self.memory_at_rest()
        print(f"{dict(self.figures)}, {level} bytes in use after a quarter and {final} at the end", file=sys.stderr)
        self.assertLess(final, level + MEMORY_TOLERANCE)
        self.assertIsNone(GARBAGE_REPORT.search(self.game.output()))
        self.clear_world().send("!shutdown")
        self.assertEqual(self.game.wait(), 0)
