"""The lines that trace() sends to the user who asked for them."""
import re
import unittest

from game import Game, wait_until

CALLS, CALL_OTHERS, RETURNS, VALUES, INSTRUCTIONS, IN_HEART_BEATS, APPLIES, SHOW_OBJECT = (1 << bit for bit in range(8))

FILES = {
    "traced.c": """
        inner(n, text) { return n + 1; }
        outer(n) { return inner(n, "a"); }
        ask() { "/obj/counter"->next(); file_size("x"); }
        fail() { catch(inner(({}))); return inner(1); }
        start() { set_heart_beat(1); }
        heart_beat() { write_file("/beats", "."); }
    """,
    "beats": "",
}


class Tracing(unittest.TestCase):
    def setUp(self):
        self.game = self.enterContext(Game(FILES))
        self.user = self.game.connect()
        self.user.run('load("/traced"); traceprefix("traced");')

    def traced(self, bits, call):
        """The lines, with the depth of the first taken off each."""
        output = self.user.run(f'trace({bits}); "/traced"->{call}; trace(0);')
        lines = re.findall(r"^\*\*\* (\d+) ( *) (\S.*)$", output, re.MULTILINE)
        self.assertEqual(len(lines), output.count("\n"), output)
        for depth, indent, _ in lines:
            self.assertEqual(len(indent), int(depth))
        return [(int(depth) - int(lines[0][0]), text) for depth, _, text in lines]

    def test_calls_and_returns_with_their_values(self):
        lines = [
            (0, "Call direct  traced outer  with 1 arguments: 4 "),
            (1, "Call direct  traced inner  with 2 arguments: 4 a "),
            (0, "Return traced  with value: 5"),
        ]
        self.assertEqual(self.traced(CALLS | RETURNS | VALUES | SHOW_OBJECT, "outer(4)"), lines)

    def test_call_others_applies_and_instructions(self):
        self.assertEqual(self.traced(CALL_OTHERS | APPLIES, "ask()"), [(0, "Call other   next"), (0, "Apply  ")])
        names = [text.split()[1] for _, text in self.traced(INSTRUCTIONS, "inner(1)")]
        self.assertEqual(names, ["local", "const1", "+", "return"])

    def test_the_depth_survives_a_caught_error(self):
        self.assertEqual([depth for depth, _ in self.traced(CALLS, "fail()")], [0, 1, 1])

    def test_the_efuns_answer_the_former_setting_unless_the_master_refuses(self):
        self.assertEqual(self.user.run("write(trace(128)); write(trace(0)); write(traceprefix(0)); write(traceprefix(0));"), "0128traced0")
        refuse = 'set_hook("query_player_level", lambda(0, 0));'
        self.assertEqual(self.user.run(refuse + 'write(trace(1)); write(traceprefix("x"));'), "-10")

    def test_heart_beats_are_traced_only_on_request(self):
        self.game.write("beating_user.c", 'inherit "/obj/user"; inherit "/traced"; step() {} heart_beat() { step(); ::heart_beat(); }')
        self.user.run('a = clone_object("/beating_user"); exec(a, this_player()); a->logon(); a->start();')
        self.user.run('traceprefix("beating");')
        for bits, expected in (CALLS, False), (CALLS | IN_HEART_BEATS, True):
            self.user.run(f"trace({bits});")
            seen = len(self.game.read("beats"))
            wait_until(lambda: len(self.game.read("beats")) > seen, "a heart beat")
            self.assertEqual("step" in self.user.run("trace(0);"), expected)
