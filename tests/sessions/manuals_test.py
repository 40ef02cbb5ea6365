"""Holds the manuals against the driver: the efun reference against the instruction list, and every example by running it."""
import re
import unittest

from game import TESTS, Game

ROOT = TESTS.parent
EXAMPLE = ROOT / "example"

# The compiler has shorter forms of these than their rows allow.
FEWEST_ARGUMENTS = {"extract": 1, "previous_object": 0}


def manual(name):
    return (ROOT / "docs" / name).read_text()


def efuns_in_the_list():
    """By name: the fewest and most arguments, the result type and the mode."""
    text = (ROOT / "src/compiler/instruction_list.def").read_text()
    efuns = {}
    for name, fewest, most, default, result, mode in re.findall(
        r'^EFUN\(\w+, (\w+), (\d+), (\w+), (\w+), "(.*?)", ".*", (\w+)\)', text, re.MULTILINE
    ):
        efuns[name] = (FEWEST_ARGUMENTS.get(name, int(fewest) - (default != "NONE")), most, result, mode)
    for name, count, result in re.findall(r'^ALIAS\(\w+, (\w+), \w+, (\d+), "(.*?)"', text, re.MULTILINE):
        efuns[name] = (int(count), count, result, "both")
    return efuns


def efuns_in_the_manual():
    efuns = {}
    for result, star, name, arguments, mode in re.findall(
        r"\*\*`(\w+) (\*?)(\w+)\((.*?)\)`\*\*(?: \((native|compat)\))?", manual("efuns.md")
    ):
        arguments = arguments.split(", ") if arguments else []
        fewest = sum(argument[0] not in "[." for argument in arguments)
        most = "any_count" if "..." in arguments else str(len(arguments))
        efuns[name] = (fewest, most, result + star, mode or "both")
    return efuns


def examples():
    """Programs with a function example(), in which each stated result has become a check."""
    for block in re.findall(r"```c\n(.*?)```", manual("language.md"), re.DOTALL):
        block = re.sub(r"^ *(.*); +// => (.*)$", r"expect((\1), \2);", block, flags=re.MULTILINE)
        yield block if "example()" in block else f"void example() {{\n{block}}}\n"
    for expression, value in re.findall(r"`(\w+\([^`]*\))` is\s+`([^`]*)`", manual("efuns.md")):
        yield f"void example() {{ expect({expression}, {value}); }}\n"


def transcripts(name):
    """The blocks that begin with a command, as lists of ("type", text) and ("see", text)."""
    for block in re.findall(r"```\n(> .*?)```", manual(name), re.DOTALL):
        yield [("type", line[2:] if line[0] == ">" else line[1:]) if line[:1] in (">", ":", "*") else ("see", line)
               for line in block.splitlines()]


def first_five_minutes():
    """What the README has a newcomer type before the other pages: the commands of its second step, then its fourth."""
    steps = (ROOT / "README.md").read_text().split("## The first five minutes")[1].split("\n## ")[0]
    tried = re.search(r"^2\. Try (.*)$", steps, re.MULTILINE).group(1)
    return re.findall(r"`([^`]+)`", tried) + re.findall(r"^ {7}(\S.*)$", steps, re.MULTILINE)


def log_on(game, is_new):
    line = game.connect(1, "What is your name? ")
    line.send("ann")
    line.expect("assword: ")
    for _ in range(1 + is_new):
        line.send("orion7")
    line.expect("> ")
    return line


class Manuals(unittest.TestCase):
    maxDiff = None

    def test_every_efun_is_described_as_it_is_declared(self):
        self.assertEqual(efuns_in_the_manual(), efuns_in_the_list())

    def test_every_apply_is_described(self):
        sources = "".join(path.read_text() for path in (ROOT / "src").rglob("*.cpp"))
        applies = set(re.findall(r'\bapply_\w+\(\s*"(\w+)"', sources))
        self.assertIn("prepare_destruct", applies)
        self.assertEqual(applies - set(re.findall(r"`(\w+)\(", manual("applies.md"))), set())

    def test_the_examples_give_what_they_say(self):
        with Game() as game:
            user = game.connect()
            for number, source in enumerate(examples()):
                with self.subTest(source):
                    self.assertIn("expect(", source)
                    game.write(f"example{number}.c", "#include <test.h>\n" + source)
                    self.assertEqual(user.run(f'"/example{number}"->example();'), "", game.output()[-500:])

    def replay(self, name):
        """Types what the page's transcripts type, in the example world, and waits for each answer that they show. The
        pages are read after the README's first five minutes, and so begin where those leave the world."""
        with Game(mudlib=EXAMPLE) as game:
            ann = log_on(game, is_new=True)
            for command in first_five_minutes():
                ann.send(command)
                ann.expect(command + "\n")
            ann.send("look")
            ann.expect("A silver telescope")
            if name == "building.md":
                ann.send("down")
                ann.expect("The hall")
            for transcript in transcripts(name):
                for kind, text in transcript:
                    if kind == "type":
                        ann.send(text)
                        ann.expect(text + "\n")
                    else:
                        ann.expect(text + "\n")
                if transcript[-1] == ("type", "shutdown"):
                    self.assertEqual(game.wait(), 0)
                    game.lines[1].hang_up()
                    game.lines[1].plug_in()
                    game.start()
                    ann = log_on(game, is_new=False)

    def test_the_building_guide_works_as_written(self):
        self.replay("building.md")

    def test_the_editors_example_answers_as_shown(self):
        self.replay("editor.md")
