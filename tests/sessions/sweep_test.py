"""Calls every efun and operator with awkward arguments. Each call returns or raises, soon, and leaves no garbage.

`make test` tries a few mixes of arguments for each; `make sweep` sets SWEEP_MIXES high enough for every mix of up to
three. SWEEP_ONLY is a pattern that picks efuns and operators by name.
"""
import itertools
import os
import random
import re
import shutil
import sys
import unittest
from collections import Counter
from pathlib import Path

from callees import CALLEES, LONGEST_CALL, WAYS, subject_source, unswept_instructions
from game import Game

MIXES = int(os.environ.get("SWEEP_MIXES", 6))
MIXES_BEYOND_THREE = min(MIXES, 1000)
MIXES_OF_A_WRONG_COUNT = min(MIXES // 6, 20)
CALLS_PER_COMMAND = 900 // (LONGEST_CALL + 2)

# Of processor time, so a busy machine makes no difference.
HANG_MILLISECONDS = 2000

# The first two are passed by reference. The functions and variables are those of sweep/sweeper.c.
REFERENCE_KINDS = 2
VALUES = [
    ("mixed&", 'lower_case("SAME")'),
    ("mixed&", '({ "same", 1 })'),
    ("int", "0"),
    ("int", "1"),
    ("int", "-1"),
    ("int", "2147483647"),
    ("int", "-2147483647 - 1"),
    ("float", "-0.5"),
    ("float", 'to_float("3e38")'),
    ("string", '""'),
    ("string", '"same"'),
    ("string", r'"%s %*d(.*)\\@@same@@%-=*O\n%"'),
    ("string", "huge_text"),
    ("object", "prop()"),
    ("object", "subject"),
    ("object", "user"),
    ("object", "doomed_object()"),
    ("mixed*", "({})"),
    ("mixed*", '({ doomed_object(), "same", prop(), 1.5, ({ 1 }) })'),
    ("mixed*", '({ ({ 1, 2 }), ({ "same", "" }) })'),
    ("mixed*", "huge_array + ({})"),
    ("mixed*", "array_of_itself()"),
    ("mapping", 'mkmapping(({ "same" }))'),
    ("mapping", '([ doomed_object(): 1; 2, "same": doomed_object(); "", 1: ({}); 0 ])'),
    ("mapping", "copy_mapping(huge_mapping)"),
    ("mapping", "mapping_of_itself()"),
    ("closure", 'symbol_function("same", subject)'),
    ("closure", 'symbol_function("same", doomed_object())'),
    ("closure", "lambda(0, ({ #'destruct, subject }))"),
    ("closure", "unbound_lambda(({ 'a }), 'a)"),
    ("symbol", "'a"),
    ("quoted_array", "'({ 1 })"),
]

KINDS = range(len(VALUES))
REPORT = re.compile(r"\nmade (\d+) returned (\d+) slowest (\d+) (\S+) user (\w+)\n")


def game_files():
    cases = "".join(f"case {kind}: return {source};\n" for kind, (_, source) in enumerate(VALUES))
    header = f"#define KINDS {len(VALUES)}\n#define REFERENCE_KINDS {REFERENCE_KINDS}\n"
    files = {path.name: path.read_text() for path in Path(__file__).with_name("sweep").iterdir()}
    return {**files, "awkward_values.h": header + f"mixed make_value(int kind) {{ switch (kind) {{\n{cases}}} }}\n"}


def likely_kinds(callee, position, chance):
    """Mostly those that pass the check of types, since all others meet the same error."""
    types = callee.types[position].split("|") if position < len(callee.types) else []
    fitting = [kind for kind in KINDS if VALUES[kind][0] in types]
    return fitting if fitting and "mixed" not in types and chance.random() < 0.9 else KINDS


def mixes_for(callee, count):
    if count not in callee.counts:
        wanted = MIXES_OF_A_WRONG_COUNT
    else:
        wanted = MIXES if count <= 3 else MIXES_BEYOND_THREE
    if len(KINDS) ** count <= wanted:
        return itertools.product(KINDS, repeat=count)
    chance = random.Random(f"{callee.name} {count}")
    return ([chance.choice(likely_kinds(callee, at, chance)) for at in range(count)] for _ in range(wanted))


def calls_of(callee):
    """In the sweeper's notation."""
    return [
        str(WAYS.index(way)) + "".join(chr(ord("A") + kind) for kind in mix)
        for count in range(min(max(callee.counts) + 1, LONGEST_CALL) + 1)
        for mix in mixes_for(callee, count)
        for way in callee.ways(count)
    ]


def describe(callee, call):
    arguments = ", ".join(VALUES[ord(letter) - ord("A")][1] for letter in call[1:])
    return f"{callee.name}, {WAYS[int(call[0])]}, with {arguments}"


class Sweep(unittest.TestCase):
    def start(self):
        self.game = self.enterContext(Game(game_files(), ["-E200000"], lines=2))
        self.director = self.game.connect(1)
        self.assertEqual(self.director.run('"/sweeper"->start();'), "")
        self.user = self.game.lines[2]
        self.replace_user()

    def replace_user(self):
        self.drain_user()
        self.game.connect(2)
        self.director.command("adopt")

    def drain_user(self):
        while self.user.receive(0):
            self.user.received = b""

    def change_subject(self, callee):
        shutil.rmtree(self.game.mudlib / "same", ignore_errors=True)
        self.game.write("same", "held 1\n")
        self.game.write("subject.c", subject_source(callee))
        self.assertEqual(self.director.command("next"), "", callee.name)

    def make_calls(self, callee, calls):
        """Returns how many of them were made."""
        self.director.send("sweep " + " ".join(calls))
        made, returned, milliseconds, slowest, user = REPORT.search(self.director.command("report")).groups()
        self.game.forget_output()
        self.drain_user()
        if user == "gone":
            self.replace_user()
        elif user == "asked":
            self.user.send("Q")
        if int(milliseconds) > self.slowest[0]:
            self.slowest = int(milliseconds), describe(callee, slowest)
        if int(milliseconds) > HANG_MILLISECONDS:
            self.fail(f"{milliseconds} ms for {describe(callee, slowest)}")
        self.figures.update(calls=int(made), returned=int(returned))
        return int(made)

    def sweep(self, callee):
        self.change_subject(callee)
        calls, done = calls_of(callee), 0
        while done < len(calls):
            done += self.make_calls(callee, calls[done : done + CALLS_PER_COMMAND])
        self.assertEqual(ascii(self.game.collect_garbage(self.director)[-1500:]), "''")

    def test_no_instruction_is_forgotten(self):
        self.assertEqual(unswept_instructions(), [])

    def test_every_call_returns_or_raises(self):
        self.figures, self.slowest = Counter(), (0, "")
        self.start()
        for callee in CALLEES:
            if callee.name == "shutdown" or not re.search(os.environ.get("SWEEP_ONLY", ""), callee.name):
                continue
            has_passed = False
            with self.subTest(callee.name):
                self.sweep(callee)
                has_passed = True
            if not has_passed:
                self.game.kill()
                self.start()
        print(f"{dict(self.figures)}, the slowest in %d ms: %s" % self.slowest, file=sys.stderr)
        self.assertGreater(self.figures["returned"], 0)

    def test_shutdown_waits_for_the_end_of_the_command(self):
        self.start()
        (shutdown,) = (callee for callee in CALLEES if callee.name == "shutdown")
        self.change_subject(shutdown)
        self.director.send("sweep " + " ".join(calls_of(shutdown)))
        self.assertEqual(self.game.wait(), 0)
