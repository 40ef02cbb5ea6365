"""What the log, the master and the user learn of a run-time error, and how the master itself is replaced."""
import re
import unittest

from game import TESTS, Game, compat_mode, wait_until

MASTER = (TESTS / "mudlib/secure/master.c").read_text()
MASTER_FILE = "obj/master.c" if compat_mode() else "secure/master.c"
TRACE_LINE = re.compile(r"' *(\S+)' in ' *(.+)' \(' *(\S+)'\)line (\d+)")


def traceback(log):
    return [(function, file, name, int(line)) for function, file, name, line in TRACE_LINE.findall(log)]


class Tracebacks(unittest.TestCase):
    FILES = {
        "base.c": 'int zero;\n#include "divide.h"\nloop() {\n int i;\n for (i = 3; i >= 0;\n  i--)\n  divide(i);\n}\n',
        "divide.h": "\ndivide(n) {\n return 1 / n;\n}\n",
        "heir.c": 'inherit "base";\n\nstart() {\n loop();\n}\nguarded() {\n return catch(\n  file_size("x"));\n}\n',
    }

    def test_it_names_function_file_object_and_line_of_each_call(self):
        with Game(self.FILES) as game:
            output = game.connect().run('"/heir"->start();')
            self.assertIn("error: base.c (divide.h) line 3: Division by zero", output)
            log = game.read("debug.log")
            self.assertIn("Division by zero\nprogram: base.c (divide.h), object: heir line 3\n", log)
            calls = [("start", "heir.c", "heir", 4), ("loop", "base.c", "heir", 7), ("divide", "base.c (divide.h)", "heir", 3)]
            self.assertEqual(traceback(log)[-3:], calls)
            self.assertEqual(traceback(log)[0][:3], ("run", "obj/user.c", "obj/user#0"))
            self.assertEqual(traceback(game.output()), traceback(log))

    def test_it_shows_catches_and_closures(self):
        with Game(self.FILES) as game:
            game.connect().run("""set_hook("valid_read", lambda(0, ({ #'funcall, #'/, 1, 0 }))); "/heir"->guarded();""")
            log = game.read("debug.log")
            self.assertEqual([line[:3] for line in traceback(log)[2:4]], [("guarded", "heir.c", "heir"), ("CATCH", "heir.c", "heir")])
            self.assertEqual(len(re.findall(r"^<lambda 0x[ \w]+> in '.*' \('.*'\)offset \d+$", log, re.MULTILINE)), 2)

    def test_a_caught_error_is_not_logged(self):
        with Game(self.FILES) as game:
            self.assertEqual(game.connect().run('write(catch("/heir"->start()));'), "*Division by zero\n")
            self.assertNotIn("Division", game.read("debug.log"))


class NestedErrors(unittest.TestCase):
    def test_an_error_handler_that_fails_is_given_up_on(self):
        with Game() as game:
            user = game.connect()
            user.run("""set_hook("runtime_error", lambda(0, ({ #'raise_error, "again\\n" })));""")
            for _ in range(4):
                user.run('raise_error("first\\n");')
            log = game.read("debug.log")
            for text in "Double fault, last error was: first\n", "Triple fault, last error was: again\n", "Master failure: again\n":
                self.assertEqual(log.count(text), 4, text)
            self.assertIn("Error in master_ob->runtime_error()\n", log)
            self.assertIn("error in apply_master_ob: again\n", game.output())
            self.assertEqual(game.collect_garbage(user), "")

    def test_the_master_hears_of_endless_recursion_and_loops_also_its_own(self):
        with Game({"endless.c": "deep() { deep(); } long() { while (1); }"}) as game:
            user = game.connect()
            for function, message in ("deep", "Too deep recursion."), ("long", "Too long evaluation."):
                self.assertIn(message, user.run(f'"/endless"->{function}();'))
            hook = 'set_hook("query_player_level", symbol_function("deep", "/endless"));'
            self.assertRegex(user.run(hook + "write(trace(0));"), r"Too deep recursion.\n-1$")
            user.run('set_hook("query_player_level", symbol_function("long", "/endless")); trace(0);')
            self.assertIn("Error in master_ob->query_player_level()", game.read("debug.log"))
            self.assertEqual(user.value("1 + 1"), "2")

    def test_a_failing_heart_beat_stops_unless_the_master_restarts_it(self):
        beater = "int beats; start() { set_heart_beat(1); } heart_beat() { beats++; 1 / (beats - beats); } beats() { return beats; }"
        with Game({"beater.c": beater}) as game:
            user = game.connect()
            user.run("""set_hook("heart_beat_error", lambda(({ 'ob }), ({ #'<, ({ #'call_other, 'ob, "beats" }), 2 })));""")
            user.run('"/beater"->start();')
            wait_until(lambda: game.read("debug.log").count("Heart beat in beater turned off.\n") == 2, "two failures")
            self.assertEqual(user.value("sizeof(heart_beat_info())"), "0")


class MasterReplacement(unittest.TestCase):
    NOTES = """
        string mark;
        set_mark(text) { mark = text; }
        note(text) { if (sizeof(users())) tell_object(users()[0], "[" + text + "]"); }
        inaugurate_master(why) { note("inaugurate " + why + " " + mark); }
        reactivate_destructed_master(intact) { hooks = ([]); compile_log = ""; note("reactivate " + intact); }
        dangling_lfun_closure() { return "dangling"; }
    """
    DESTRUCT = 'a = find_object(__MASTER_OBJECT__); a->set_mark("old"); destruct(a);'

    def game(self, **files):
        return Game({MASTER_FILE: MASTER + self.NOTES, **files})

    def test_the_next_question_loads_it_again(self):
        with self.game() as game:
            user = game.connect()
            unprivileged = "" if compat_mode() else "seteuid(0);"
            self.assertEqual(user.run(unprivileged + self.DESTRUCT + 'write(file_size("/room/start.c") > 0);'), "[inaugurate 3 0]1")
            self.assertIn("Reloading master.c\nReloading done.\n", game.output())
            self.assertEqual(game.collect_garbage(user), "")

    @unittest.skipIf(compat_mode(), "a compat master keeps the creator that loading gives it")
    def test_a_new_master_without_a_root_uid_ends_the_program(self):
        root_uid = 'string get_root_uid() { return "root"; }'
        doubtful = 'mixed get_root_uid() { return file_size("/no_root") < 0 && "root"; }'
        with Game({MASTER_FILE: MASTER.replace(root_uid, doubtful)}) as game:
            user = game.connect()
            game.write("no_root", "")
            user.send("run " + self.DESTRUCT + 'file_size("x");')
            self.assertEqual(game.wait(), 1)
            self.assertIn("Reloading master.c\nget_root_uid() in secure/master does not work\n", game.output())

    def test_the_old_one_is_revived_when_the_file_is_broken(self):
        with self.game() as game:
            user = game.connect()
            game.write(MASTER_FILE, "broken")
            for _ in range(2):
                output = user.run(self.DESTRUCT + 'file_size("x");')
                self.assertRegex(output, r"^\[reactivate 1\]\[inaugurate 1 old\]error: .*Error in loading object")
                self.assertEqual(game.collect_garbage(user), "")
            self.assertEqual(game.output().count("Old master reactivated.\n"), 2)

    def test_it_is_revived_without_its_variables_in_a_later_turn(self):
        with self.game() as game:
            user = game.connect()
            game.write(MASTER_FILE, 'create() { raise_error("no\\n"); } reset() { create(); }')
            output = user.run(self.DESTRUCT + 'write(catch(file_size("x")));') + user.run(";")
            self.assertEqual(output, "*no\n[reactivate 0][inaugurate 2 0]")
            self.assertEqual(game.collect_garbage(user), "")

    def test_it_is_revived_when_its_successor_does_not_last(self):
        with self.game() as game:
            user = game.connect()
            game.write(MASTER_FILE, MASTER + "inaugurate_master() { destruct(this_object()); }")
            self.assertEqual(user.run(self.DESTRUCT + 'file_size("x");'), "[reactivate 1][inaugurate 1 old]")
            self.assertEqual(game.collect_garbage(user), "")

    def test_it_stands_in_for_a_function_that_replace_program_took(self):
        heir = 'inherit "base"; f() { replace_program("base"); keep(#\'f); }'
        with self.game(**{"base.c": "closure c; keep(x) { c = x; } call() { return funcall(c); }", "heir.c": heir}) as game:
            user = game.connect()
            user.run('"/heir"->f();')
            self.assertEqual(user.run('write("/heir"->call());'), "dangling")
