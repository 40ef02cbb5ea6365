"""The editor's commands, as typed on a line."""
import random
import shutil
import subprocess
import unittest

from editing import FAILED, Editor
from game import TESTS, Game

FIVE = "one\ntwo\nthree\nfour\nfive\n"


class EditorTest(unittest.TestCase):
    def setUp(self):
        self.game = self.enterContext(Game())
        self.user = self.game.connect()

    def tearDown(self):
        self.assertEqual(self.game.collect_garbage(self.user), "")

    def edit(self, text):
        return Editor(self.game, self.user, text)

    def check_output(self, text, cases):
        for script, wanted in cases.items():
            with self.subTest(script):
                editor = self.edit(text)
                printed = editor.type(*script.split("\n"))
                editor.type("Q")
                self.assertEqual(printed, wanted)

    def check_result(self, text, cases):
        for script, wanted in cases.items():
            with self.subTest(script):
                editor = self.edit(text)
                editor.type(*script.split("\n"))
                self.assertEqual(editor.saved_text(), wanted)


class Commands(EditorTest):
    def test_addresses(self):
        cases = {
            "$-2,$p": "three\nfour\nfive\n",
            "$=\n=": "5\n1\n",
            "\n+ 2\n-": "two\nfour\nthree\n",
            "4\n/o/\n//\n??": "four\none\ntwo\none\n",
            "2;+1p": "two\nthree\n",
            "1,2,3p": "two\nthree\n",
            "3ka\n'a,'a+1p": "three\nfour\n",
            "$\n": "five\n" + FAILED,
            "1c\n.\np": "two\n",
            "/(/": "ed: unmatched ()\n" + FAILED,
        }
        wrong = ["6p", "0p", "3,2p", "1-2p", "99999999999999999999p", "'Ap", "/six/", "//", "px", "1Q", "2,4m3", "y"]
        self.check_output(FIVE, cases | dict.fromkeys(wrong, FAILED))

    def test_text_goes_in_at_the_top(self):
        cases = {"1i\nx\n.": "x\na\nb\n", "0a\nx\n.": "x\na\nb\n", "1c\nx\ny\n.": "x\ny\nb\n", "1,$d\ni\nx\n.": "x\n"}
        self.check_result("a\nb\n", cases | {"1,$d": ""})

    def test_substitution(self):
        cases = {
            r"s/(a*)(b)/\2[&]\1\&\\/": "b[aab]aa&\\ ab\n",
            "s/^a/x/g": "xab ab\n",
            "s/a*/-/g": "-b- -b-\n",
            r"s,\<a,\t\0101\,,g": "\tA,ab \tA,b\n",
            r"s/ /\n/" + "\ns/a/x/": "aab\nxb\n",
            "set excompatible\n" + r"s/\(b\) /(\1)/": "aa(b)ab\n",
        }
        self.check_result("aab ab\n", cases)
        cases = {
            "s/z/y/": "string substitution failed.\n",
            "s/z/y/g": "",
            "1,$s/f/F/p": "Four\nFive\n",
            "set print\n1,$s/w/W/\n1,$s/f/F/": "tWo\n",
            "s/./" + "&" * 1000 + "/g\np": "ed: line too long\n" + FAILED + "one\n",
        }
        self.check_output(FIVE, cases)

    def test_global_commands(self):
        cases = {"g/o/p": "one\ntwo\nfour\n", "2,4v/o/": "three\n", "g/o/d\n1,$p": "three\nfive\n", "g/o/Q": FAILED}
        self.check_output(FIVE, cases | {"g/^/m0\n1p": "five\n", "g/o/x": FAILED, "g/o/g/o/p": FAILED})

    def test_text_goes_in_at_the_last_line_that_a_global_command_visits(self):
        # Each marked line in turn is the one that the command works on. The text typed afterwards goes in once, where the
        # last of them left the input.
        cases = {
            "g/o/a\nnew\n.": "one\ntwo\nthree\nfour\nnew\nfive\n",
            "g/o/i\nnew\n.": "one\ntwo\nthree\nnew\nfour\nfive\n",
            "v/o/A\nnew\n.": "one\ntwo\nthree\nfour\nfive\nnew\n",
            "g/o/c\nnew\n.": "three\nnew\nfive\n",
            "2,3g/t/c\n.": "one\nfour\nfive\n",
        }
        self.check_result(FIVE, cases)
        self.check_output(FIVE, {"set number\ng/o/a\n.": "     5. ", "g/o/a\n.\n=": "4\n"})

    def test_a_global_command_takes_a_long_file_but_not_for_ever(self):
        editor = self.edit("".join(f"line {n}\n" for n in range(100000)))
        self.assertEqual(editor.type("g/[1-9]$/s/line/LINE/", "v/LINE/d", "$="), "90000\n")
        self.assertEqual(editor.type("g/^/1,$s/absent//g", "Q"), FAILED + "Exit from ed.\n")

    def test_printing(self):
        cases = {
            "p": "a\tb^A^?^I\n",
            "l": "a^Ib^A^?^I$\n",
            "n\np\nn": "number ON, list ON\n      1 a^Ib^A^?^I$\nnumber OFF, list OFF\n",
        }
        self.check_output("a\tb\x01\x7f\xe9\n", cases)

        def lines(first, last):
            return "".join(f"{n}\n" for n in range(first, last + 1))

        cases = {"z": lines(1, 21), "30z-": lines(10, 30), "30z.\n=": lines(19, 40) + "40\n", "30Z": lines(30, 60)}
        self.check_output(lines(1, 60), cases)

    def test_long_lines_and_odd_bytes(self):
        editor = self.edit("x" * 3000 + "\r\na\0b")
        self.assertEqual(editor.greeting, "truncating line\n[Incomplete last line]\n/scratch/text, 2 lines\n")
        self.assertEqual(editor.type("j"), "line too long\n" + FAILED)
        self.game.write("other", "\xe9\0\n")
        self.assertIn('"other" 1 lines 2 bytes [1 non-ascii] [1 nul]\n', editor.type("n", "set noeightbit", "r other"))
        self.assertEqual(editor.saved_text(), "x" * 2048 + "\nab\ni\n")

    def test_autoindent_and_numbered_input(self):
        script = "set autoindent\nset shiftwidth 2\na\nb\n  c\n\x04d\n\x0b\x0b\ne\n.\nA\nf\n."
        self.check_result("\ta\n", {script: "\ta\n        b\n          c\n        d\n    e\nf\n"})
        self.check_output(" a\n", {"set number\nA\nb\n.": "     2.       3.  "})

    def test_the_master_keeps_the_settings(self):
        self.user.run('set_hook("retrieve_ed_setup", lambda(0, 0x142));')
        self.user.run("set_hook(\"save_ed_setup\", lambda(({ 'u, 's }), ({ #',, ({ #'write, 's }), 1 })));")
        listed = (
            "ed version 0.5\nnumber:OFF nonumber:OFF list:OFF nolist:OFF print:ON noprint:OFF eightbit:OFF noeightbit:OFF "
            "autoindent:ON noautoindent:OFF excompatible:OFF noexcompatible:OFF \nshiftwidth:2\n"
        )
        cases = {
            "set": listed,
            "set noprint\nset list\nset save": str(0x122),
            "set colour": "`set' command failed.\n",
            "set " + "x" * 15: "Too long argument to 'set'!\n",
        }
        self.check_output(FIVE, cases)

    def test_help(self):
        editor = self.edit(FIVE)
        overview = r"(?s)\A       Help for Ed.*--Return to continue--:*j\tjoin lines.*desired for.\n\Z"
        for command in ["h", "H", "h a", "h=", "h\tx"]:
            with self.subTest(command):
                self.assertRegex(editor.type(command, "Q"), overview)
        self.assertTrue(editor.type("ha").startswith("Command: a   Usage: a\n"))
        self.assertEqual(editor.type("Ha"), editor.type("ha"))
        self.assertEqual(editor.type("hs"), "Sorry no help yet for this command. Try again later.\n")
        self.assertIn("the meaning of \\( and (", editor.type("hset"))
        self.assertEqual(editor.type("hx", "q"), "Command: x   Usage: x\nSave file under the current name, and then exit from ed.\nExit from ed.\n")


class FileNames(EditorTest):
    def setUp(self):
        super().setUp()
        self.game.write("scratch/other", "other\n")

    def test_a_name_may_follow_the_letter_without_a_blank(self):
        cases = {
            "rscratch/other\n$p": "other\n",
            "0r  scratch/other\n1p": "other\n",
            "wscratch/copy": '"scratch/copy" 5 lines 24 bytes\n',
            "fscratch/renamed\nf": "scratch/renamed\n",
            "Escratch/other\n1,$p": "other\n",
            "escratch/other\n1,$p": "other\n",
            "2,3Wscratch/other\n2,3wq": '"scratch/other" 2 lines 10 bytes\n"q" 2 lines 10 bytes\n',
        }
        self.check_output(FIVE, cases)
        self.assertEqual(self.game.read("scratch/copy"), FIVE)
        self.assertEqual(self.game.read("scratch/other"), "other\ntwo\nthree\n")
        self.assertEqual(self.game.read("q"), "two\nthree\n")

    def test_a_command_without_a_name_takes_the_current_one_and_there_must_be_one(self):
        refused = 'set_hook("valid_read", lambda(0, 0)); ed("/scratch/text"); __MASTER_OBJECT__->clear_hooks();'
        for command in ["r", "w", "W", "e", "E", "x", "w  ", "a\nnew\n.\nx"]:
            with self.subTest(command):
                editor = Editor(self.game, self.user, start=refused)
                self.assertEqual(editor.greeting, "No file.\n")
                self.assertEqual(editor.type(*command.split("\n")), "bad file name\n" + FAILED)
                editor.type("Q")
        editor = Editor(self.game, self.user, start=refused)
        self.assertEqual(editor.type("f", "fscratch/named", "f", "w"), "\nscratch/named\n" + '"scratch/named" 0 lines 0 bytes\n')
        editor.type("Q")


@unittest.skipUnless(shutil.which("ed"), "there is no ed to compare with")
class AgainstTheSystemsEd(EditorTest):
    def reference(self, text, script):
        """The file that the system's ed leaves; None when it refuses a command."""
        self.game.write("reference", text)
        typed = "\n".join([*script, "w", "q", ""]).encode()
        result = subprocess.run(["ed", "-s", "reference"], input=typed, cwd=self.game.mudlib, capture_output=True)
        return self.game.read("reference") if result.returncode == 0 else None

    def random_command(self, chance, line_count):
        def word():
            return "".join(chance.choices("abc", k=chance.randint(1, 5)))

        def address():
            return chance.choice([str(chance.randint(1, max(line_count, 1))), ".", "$", "$-1", ".+1", f"/{pattern}/", f"?{pattern}?"])

        pattern = chance.choice(["a", "bc", "^c", "b$", "a.b", "[ab]c*"])
        first = chance.randint(1, max(line_count, 1))
        last = chance.randint(first, first + 2)
        outside = chance.choice([n for n in range(line_count + 1) if not first <= n <= last])
        lines = chance.choice([address(), f"{first},{last}", f"{address()};+1"])
        text = [word() for _ in range(chance.randint(1, 3))] + ["."]
        change = f"s/{pattern}/{chance.choice(['', 'c', '&&', 'b&a'])}/{chance.choice(['', 'g'])}"
        return chance.choice([
            [address() + "a", *text], [address() + "i", *text], [lines + "c", *text], [lines + "d"],
            [f"{first},{last}m{outside}"], [f"{lines}t{address()}"], [f"{first},{last + 1}j"], [lines + change],
            [f"{chance.choice('gv')}/{pattern}/{chance.choice(['d', 't.', 't0', 't$', 's/$/a/', 's/^/b/'])}"],
        ])

    def test_random_scripts_leave_the_same_file(self):
        chance = random.Random(2)
        start = "abc\ncab\nbca\naab\nccb\nacb\n"
        for _ in range(25):
            script, wanted = ["1"], start
            for _ in range(20):
                longer = script + self.random_command(chance, wanted.count("\n"))
                if (result := self.reference(start, longer)) is not None:
                    script, wanted = longer, result
            self.check_result(start, {"\n".join(script): wanted})


LAID_OUT = r"""#define A(x) \
      x
int *list = ({
  1, 'a', ''',
});
/* one
 * two's { */
f(a,
  b)
{
    if (a)
        g('sym, #'({, '({ "}" }));
    else if (b) {
  // note {
        while (a--)
            b++;
    } else
        b = 0;
    do
        a = "x\
   y";
    while (a);

    switch (a) {
    case 1:
        break;
    default:
        for (a = 0; a < b[1]; a++) {
            m = ([ a: m[a] ]);
        }
    }
}
""".replace("\n" + " " * 8, "\n\t")


class Indenter(EditorTest):
    def indented(self, text):
        editor = self.edit(text)
        self.assertEqual(editor.type("I"), "Indenting entire code...\nDone indenting.\n")
        return editor.saved_text()

    def test_layout(self):
        kept = ("#", "      x", "   y", "  //")
        shifted = [line if line.startswith(kept) else "   " + line for line in LAID_OUT.expandtabs().splitlines()]
        self.assertEqual(self.indented("\n".join(shifted) + "\n"), LAID_OUT)

    def test_real_sources_change_only_in_their_margins_and_only_once(self):
        for source in [*(TESTS.parent / "example").rglob("*.c"), *(TESTS / "mudlib").rglob("*.c")]:
            with self.subTest(source.name):
                before = source.read_text("latin-1")
                after = self.indented(before)
                self.assertEqual([line.lstrip() for line in after.split("\n")], [line.lstrip() for line in before.split("\n")])
                self.assertEqual(self.indented(after), after)

    def test_mistakes_halt_it(self):
        cases = {
            'a;\nb = "c;\n': "Unterminated string in line 2",
            "#' ;\n": "Missing function name after #' in line 1",
            "{" * 900 + "\n": "Nesting too deep in line 1",
            "{" * 600 + "\na;\n": "Result of shift would be too long, line 2",
        }
        for text, message in cases.items():
            self.check_output(text, {"I": f"Indenting entire code...\n{message}\nIndention halted.\n"})
