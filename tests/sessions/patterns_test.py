"""Regular expressions: against grep -E, and what a user is told of a bad one."""
import os
import random
import subprocess
import unittest

from game import Game


def random_pattern(dice):
    """Within the syntax that both share. Whatever is repeated matches at least one character."""
    groups_left = 9

    def atom(depth):
        nonlocal groups_left
        if depth < 2 and groups_left and dice.random() < 0.25:
            groups_left -= 1
            return f"({choice(depth + 1)})"
        return dice.choice(["a", "b", "c", "a", "b", ".", "[ab]", "[^a]", "[b-c]", r"\."])

    def sequence(depth):
        pieces = [atom(depth)] + [atom(depth) + dice.choice(["", "*"]) for _ in range(dice.randrange(4))]
        dice.shuffle(pieces)
        if depth > 0:
            return "".join(pieces)
        return dice.choice(["", "^"]) + "".join(pieces) + dice.choice(["", "$"])

    def choice(depth):
        return "|".join(sequence(depth) for _ in range(dice.choice([1, 1, 2, 3])))

    return choice(0)


class Patterns(unittest.TestCase):
    def test_random_patterns_match_what_grep_matches(self):
        dice = random.Random(1)
        texts = ["".join(dice.choices("aabbc.", k=dice.randrange(9))) for _ in range(60)]
        patterns = [random_pattern(dice) for _ in range(200)]
        script = """
            lines(file) { return explode(read_file(file), "\\n"); }
            search(index) { map_array(regexp(lines("/texts"), lines("/patterns")[index]), #'show); }
        """
        files = {
            "texts": "\n".join(texts),
            "patterns": "\n".join(patterns),
            "search.c": 'show(text) { write(text + "\\n"); }' + script,
        }
        with Game(files=files) as game:
            user = game.connect()
            for index, pattern in enumerate(patterns):
                grep = subprocess.run(["grep", "-E", pattern], input="\n".join(texts) + "\n", capture_output=True,
                                      text=True, env={**os.environ, "LC_ALL": "C"}, check=False)
                self.assertEqual(user.run(f'"/search"->search({index});'), grep.stdout, pattern)

    def test_mistakes_are_told_to_the_command_giver(self):
        mistakes = {
            '"' + "(a)" * 10 + '"': "too many ()",
            '"(a"': "unmatched ()",
            '"a)"': "unmatched ()",
            '"(a*)*"': "* operand could be empty",
            '"a**"': "nested *",
            '"a|*"': "* follows nothing",
            '"[a-"': "unmatched []",
            '"a]"': "unmatched []",
            '"[z-a]"': "invalid [] range",
            r'"a\\{2"': "sorry, unimplemented operator",
            'sprintf("%\'.\'9000s", "") + sprintf("%\'.\'2000s", "")': "regexp too big",
        }
        with Game() as game:
            user = game.connect()
            for pattern, message in mistakes.items():
                self.assertEqual(user.value(f'regexp(({{ "a" }}), {pattern})'), f"ed: {message}\n0")
