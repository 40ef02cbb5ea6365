"""Everything that is timed, in a driver whose clock moves only when the test says so."""
import tempfile
import unittest
from pathlib import Path

from game import Game, compat_mode, driver_path, mounted, wait_until

JOURNAL = """
string text = "";
void note(string word) { text += word + " "; }
void show() { write(text); text = ""; }
"""

# Notes what the driver calls in it, and then does what it was told to do on that occasion.
ACTOR = """
string name;
mapping plans;

mixed happens(string what) {
    if (!name)
        return 0;
    "/journal"->note(name + ":" + what);
    return plans[what] && funcall(plans[what]);
}

object call_me(string text) { name = text; plans = ([]); return this_object(); }
object plan(string what, closure action) { plans[what] = action; return this_object(); }
object beat() { set_heart_beat(1); return this_object(); }
object later(int delay, string what) { call_out("happens", delay, what); return this_object(); }

void heart_beat() { happens("beat"); }
void reset() { happens("reset"); }
int clean_up(int holders) { return happens("clean_up" + holders); }
"""

HELPERS = """
#define actor(name) clone_object("/actor")->call_me(name)
#define FAIL lambda(0, ({ #'raise_error, "planned\\n" }))
#define SPIN lambda(0, ({ #'while, 1, 0, 0 }))
#define DESTRUCT(ob) lambda(0, ({ #'destruct, ob }))
"""


class TimedGame(unittest.TestCase):
    def start(self, files=None, options=()):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.clock = Path(directory.name) / "clock"
        self.set_clock(800_000_000, 800_000_000)
        self.game = self.enterContext(
            Game(
                {"journal.c": JOURNAL, "actor.c": ACTOR, **(files or {})},
                options,
                driver=f"{driver_path()}-with-fake-clock",
                env={"CORVANE_CLOCK": str(self.clock)},
            )
        )
        self.user = self.game.connect()

    def set_clock(self, seconds, steady):
        """The host's time of day, and its steady clock, at which the game's time goes on after a step back."""
        self.now, self.steady = seconds, steady
        self.clock.with_suffix(".new").write_text(f"{seconds} {steady}")
        self.clock.with_suffix(".new").replace(self.clock)

    def do(self, statements):
        self.game.write("script.c", f"{HELPERS}run() {{ mixed a, b, c, i; {statements} }}\n")
        return self.user.run('if (a = find_object("/script")) rename_object(a, file_name(this_object()) + "_"); "/script"->run();')

    def after(self, seconds):
        """Lets that time pass in one step, and so one cycle run. Returns what the journal was told."""
        self.set_clock(self.now + seconds, self.steady + seconds)
        wait_until(lambda: self.user.value("time()").endswith(str(self.steady)), "the heart-beat cycle")
        return self.user.run('"/journal"->show();').split()


class HeartBeats(TimedGame):
    def test_they_come_in_order_and_once_in_a_cycle(self):
        self.start()
        self.do('a = actor("a")->beat(); b = actor("b")->beat(); actor("c")->beat();')
        self.assertEqual(self.after(2), ["a:beat", "b:beat", "c:beat"])
        self.assertEqual(self.after(60), ["a:beat", "b:beat", "c:beat"])

    def test_one_that_is_destructed_by_another_is_left_out(self):
        self.start()
        self.do('a = actor("a")->beat(); b = actor("b")->beat(); actor("c")->beat(); a->plan("beat", DESTRUCT(b));')
        self.assertEqual(self.after(2), ["a:beat", "c:beat"])

    def test_an_error_turns_one_off_and_puts_off_the_rest_of_the_cycle(self):
        self.start()
        self.do('actor("a")->plan("beat", FAIL)->beat(); actor("b")->beat()->later(1, "due");')
        self.assertEqual(self.after(2), ["a:beat"])
        self.assertEqual(self.after(2), ["b:beat", "b:due"])
        self.assertRegex(self.game.read("debug.log"), r"Heart beat in actor#\d+ turned off\.\n")

    def test_the_master_may_turn_it_on_again(self):
        self.start()
        self.do('set_hook("heart_beat_error", lambda(0, 1)); actor("a")->plan("beat", SPIN)->beat();')
        self.assertEqual(self.after(2) + self.after(2), ["a:beat", "a:beat"])

    def test_those_that_a_slow_cycle_leaves_out_are_the_first_of_the_next(self):
        self.start({"slow.c": 'take_time() { catch(rename("/time/later", "/time/clock")); }'})
        # A link would lead out of the mudlib, which the game may not follow.
        (self.game.mudlib / "time").mkdir()
        self.enterContext(mounted(self.game.mudlib / "time", "--bind", self.clock.parent))
        self.game.write("time/later", f"{self.now + 4} {self.steady + 4}")
        self.do("""actor("a")->plan("beat", lambda(0, ({ #'call_other, "/slow", "take_time" })))->beat();
                   actor("b")->beat(); actor("c")->beat();""")
        self.set_clock(self.now + 2, self.steady + 2)
        wait_until(lambda: not (self.clock.parent / "later").exists(), "the slow heart beat")
        self.assertEqual(self.after(2), ["a:beat", "b:beat", "c:beat", "a:beat"])

    def test_they_rest_while_nobody_is_connected_but_call_outs_do_not(self):
        self.start()
        self.do("""actor("a")->beat()->plan("due", lambda(0, ({ #'write_file, "/ran", "yes" })))->later(1, "due");""")
        self.user.send("run destruct(this_player());")
        self.user.expect("Closing down.\n")
        self.set_clock(self.now + 2, self.steady + 2)
        wait_until((self.game.mudlib / "ran").exists, "the call_out")
        self.user = self.game.connect()
        self.assertEqual(self.after(2), ["a:due", "a:beat"])

    def test_time_stands_still_with_the_option_t(self):
        self.start(options=["-t"])
        self.do('actor("a")->beat()->later(1, "due");')
        self.set_clock(self.now + 100, self.steady + 100)
        self.assertEqual(self.user.value("time()"), "800000000")
        self.assertEqual(self.user.run('"/journal"->show();'), "")


class CallOuts(TimedGame):
    def test_they_run_when_due_and_the_newer_of_two_first(self):
        self.start()
        self.do('actor("a")->later(10, "ten")->later(4, "four")->later(4, "newer")->later(-5, "soon")->later(11, "last");')
        self.assertEqual(self.after(3), ["a:soon"])
        self.assertEqual(self.after(6), ["a:newer", "a:four"])
        self.assertEqual(self.user.value("call_out_info()[0][2]"), "1")
        self.assertEqual(self.after(500), ["a:ten", "a:last"])

    def test_one_made_by_an_overdue_one_waits_its_whole_delay(self):
        self.start()
        self.do("""a = actor("a"); a->later(1, "first")->later(2, "second");
                   a->plan("first", lambda(0, ({ #'call_other, a, "later", 5, "third" })));
                   a->plan("second", lambda(0, ({ #'call_other, a, "later", 0x7fffffff, "never" })));""")
        self.assertEqual(self.after(100), ["a:first", "a:second"])
        self.assertEqual(self.after(3), [])
        self.assertEqual(self.after(2), ["a:third"])

    def test_an_error_or_a_destruction_costs_only_that_one(self):
        self.start()
        self.do("""b = actor("b")->later(3, "due"); actor("c")->later(4, "due");
                   actor("a")->plan("fail", FAIL)->later(1, "fail")->plan("kill", DESTRUCT(b))->later(2, "kill");""")
        self.assertEqual(self.after(4), ["a:fail", "a:kill", "c:due"])
        self.assertIn("Error in call out.\n", self.game.read("debug.log"))
        self.assertEqual(self.game.collect_garbage(self.user), "")

    def test_a_clock_that_is_set_back_holds_none_of_them_up(self):
        self.start()
        self.do('actor("a")->later(5, "soon")->later(1500, "later");')
        self.set_clock(self.now - 7200, self.steady)
        self.assertEqual(self.after(2), [])
        self.assertEqual(self.after(3), ["a:soon"])
        self.set_clock(self.now - 1800, self.steady)
        self.assertEqual(self.after(1493), [])
        self.assertEqual(self.after(2), ["a:later"])
        self.assertEqual(self.user.value("time()"), "800001500")
        anomalies = [line for line in self.game.read("debug.log").splitlines() if "anomaly" in line]
        self.assertEqual(anomalies, ["Time anomaly, 7200 seconds.", "Time anomaly, 1800 seconds."])

    def test_those_of_one_user_share_a_budget_for_a_second(self):
        self.start({"other.c": ACTOR})
        self.do("""actor("a")->plan("spin", SPIN)->later(1, "spin")->later(2, "starved")->later(5, "fed");
                   set_hook("creator_file", lambda(0, ({ #'({, "bob", "bob" })));
                   load("/other")->call_me("b")->later(3, "due");""")
        self.assertEqual(self.after(3), ["a:spin", "b:due"])
        self.assertEqual(self.after(2), ["a:fed"])


class IdleObjects(TimedGame):
    def is_swapped(self, name):
        self.user.command("dumpallobj")
        return any(line.startswith(name + " ") and "SWAPPED" in line for line in self.game.read("OBJ_DUMP").splitlines())

    def test_only_an_object_that_was_used_is_reset(self):
        self.start()
        self.do('actor("a");')
        self.assertEqual(self.after(1800), [])
        self.assertEqual(self.after(1800), ["a:reset"])
        self.assertEqual(self.after(3600), [])

    def test_clean_up_is_told_how_many_hold_the_program(self):
        self.start({"lone.c": ACTOR})
        self.do('actor("clone"); "/actor"->call_me("blueprint"); "/lone"->call_me("lone");')
        self.assertEqual(len(self.after(3600)), 3)
        self.assertEqual(self.after(5400), [])
        self.assertCountEqual(self.after(900), ["clone:clean_up0", "blueprint:clean_up2", "lone:clean_up1"])
        self.assertEqual(self.after(3600), [], "being asked to clean up is no reason for a reset")

    def test_the_scan_survives_errors_and_destructions(self):
        self.start()
        self.do("""actor("d"); c = actor("c"); actor("b")->plan("reset", DESTRUCT(c));
                   a = actor("self"); a->plan("reset", DESTRUCT(a)); actor("a")->plan("reset", FAIL);""")
        self.assertEqual(self.after(3600), ["a:reset", "self:reset", "b:reset", "d:reset"])
        self.assertIn("Error in look_for_objects_to_swap.\n", self.game.read("debug.log"))

    def test_an_idle_object_is_swapped_at_the_next_scan(self):
        self.start({"idle.c": "f() { return 7; }"}, ["-s1000"])
        self.do('"/idle"->f();')
        self.after(900)
        self.assertFalse(self.is_swapped("idle"))
        self.after(899)
        self.assertFalse(self.is_swapped("idle"))
        self.after(2)
        self.assertTrue(self.is_swapped("idle"))
        self.assertEqual(self.user.value('"/idle"->f()'), "7")

    @unittest.skipUnless(compat_mode(), "only compatibility mode tells reset why it is called")
    def test_a_later_reset_does_not_initialize_again(self):
        self.start({"room.c": 'int n = 10; reset(again) { "/journal"->note(again + ":" + n++); }'})
        self.do('"/room"->reset(2);')
        self.assertEqual(self.after(3600), ["0:10", "2:11", "1:12"])


class Accounts(TimedGame):
    def test_the_wizlist_decays_at_once_and_then_hourly(self):
        def score():
            return self.do('for (a = wizlist_info(); i < sizeof(a); i++) if (a[i][0] == "ann") write(a[i][1]);')

        self.start({"WIZLIST": "ann 2000000000\n"})
        self.assertEqual(score(), "1980000000")
        self.after(3598)
        self.assertEqual(score(), "1980000000")
        self.after(2)
        self.assertEqual(score(), "1960200000")

    def test_the_load_average_follows_the_commands(self):
        self.start()
        self.assertEqual(self.user.value("query_load_average()"), '"0.00 cmds/s, 0.00 comp lines/s"')
        self.user.command("\n".join(["poll"] * 450))
        self.after(2)
        self.assertRegex(self.user.value("query_load_average()"), r'^"0\.5\d cmds/s, 0\.\d\d comp lines/s"$')
