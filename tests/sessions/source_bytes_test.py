"""Source files that VXC code cannot write, and what the preprocessor does outside the game's sight."""
import os
import random
import resource
import unittest

from game import TESTS, Game

PIECES = [
    *(b"\n#" + name + b" " for name in b"define undef if ifdef elif else endif include pragma".split()),
    *b"""A B F A( F(x,y) defined( ( ) ({ }) { } , ; ? : + - / " ' '' #' \\ /* */ // 0x 1. 9 @ < > int f() return""".split(),
    *[b" ", b"\n", b"\\\n", b"\r", b"\0", b"\xff", b"<test.h>", b'"soup.c"', b"x" * 700],
]


def errors_of(user, name):
    return user.run(f'catch(load("{name}")); write(__MASTER_OBJECT__->take_compile_log());')


def master_with_include_dirs(*patterns):
    master = (TESTS / "mudlib/secure/master.c").read_text()
    return {"secure/master.c": master.replace('"/include/%s"', ", ".join(f'"{each}"' for each in patterns))}


class SourceBytes(unittest.TestCase):
    def test_no_byte_ends_a_file_early(self):
        cases = {
            b"int a;\n\xff\nint b;\n": "line 2:Illegal character (hex ff)",
            b"int a;\n\0int b;\n": "line 2:Illegal character (hex 00)",
            b'f() { return "a\0b"; }': "line 1:Illegal character (hex 00)",
            b'#include "/include/test.h\0.c"\n': "line 1:Cannot #include",
            b'/* \xff\n\0 */\n#if 0\n\xff\n\0\n#endif\nf() { return "\xff"; }\n$': "line 8:Illegal character (hex 24)",
        }
        with Game() as game:
            user = game.connect()
            for source, wanted in cases.items():
                game.write("scratch/bytes.c", source)
                self.assertIn(wanted, errors_of(user, "scratch/bytes").splitlines()[0])

    def test_random_sources_leave_the_compiler_sound(self):
        chance = random.Random(1)
        with Game() as game:
            user = game.connect()
            for _ in range(300):
                soup = b"".join(chance.choices(PIECES, k=chance.choice([5, 30, 300])))
                game.write("soup.c", b"#define F(x,y) y x\n#define B F(\n" + soup)
                user.run('if (!catch(a = load("soup"))) destruct(a);')
            self.assertEqual(user.value("6 * 7"), "42")
            self.assertEqual(game.collect_garbage(user), "")


class IncludeFiles(unittest.TestCase):
    def test_no_pattern_leads_out_of_the_mudlib(self):
        with Game(master_with_include_dirs("/%s", "/.%s", "/%n%s%s")) as game:
            outside = game.directory / "outside.h"
            outside.write_text("int leaked;\n")
            os.mkfifo(game.mudlib / "pipe.h")
            user = game.connect()
            for name in [f"<{outside}>", f'"{outside}"', "<./outside.h>", '"../outside.h"', "<pipe.h>"]:
                game.write("escape.c", f"#include {name}\n")
                self.assertIn("Cannot #include", errors_of(user, "escape"))
            game.write("escape.c", "#include </include/test.h>\n#echo 100%s sure\n")
            self.assertEqual(errors_of(user, "escape"), "")
            self.assertIn("100%s sure\n", game.output())

    def test_an_illegal_include_directory_ends_start_up(self):
        with Game(master_with_include_dirs("/../%s")) as game:
            self.assertEqual(game.wait(), 1)
            self.assertIn("'define_include_dirs' must give paths without any\n'..'\n", game.output())

    def test_running_out_of_descriptors_fails_only_that_compile(self):
        with Game({"self.c": '#include "self.c"\n'}) as game:
            user = game.connect()
            resource.prlimit(game.process.pid, resource.RLIMIT_NOFILE, (40, 40))
            user.run('set_hook("log_error", lambda(({ \'file, \'text }), ({ #\'write_file, "/log", \'text })));')
            errors = errors_of(user, "self")
            self.assertIn("File descriptors exhausted, include nesting: ", errors)
            self.assertIn("File descriptors exhausted\n", game.read("log"))
            self.assertEqual(game.collect_garbage(user), "")
