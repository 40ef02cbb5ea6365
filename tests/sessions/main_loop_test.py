"""What the main loop does with a line, with an error, and with a request to shut down; and the driver's reports."""
import re
import unittest

from game import Game

LISTENER = 'listen() { input_to("hear"); }\nhear(line) { write("heard " + line + "\\n"); }\n'


class Lines(unittest.TestCase):
    def test_an_error_costs_only_its_command(self):
        with Game() as game:
            user = game.connect()
            output = user.run('write("before\\n"); a = ({ "kept" + time() }); 1 / b; write("after\\n");')
            self.assertRegex(output, r"^before\nerror: .*Division by zero\n$")
            self.assertIn("Too long evaluation", user.run("while (1);"))
            self.assertEqual(user.value("get_eval_cost() > 90000"), "1")
            # Stopped at the limit exactly, also when a catch took its reserve and gave it back.
            self.assertIn("*Too long evaluation", user.run('write(catch(load_source("f() { while (1); }")->f()));'))
            self.assertIn("Too long evaluation", user.run('catch(load_source("g() { while (1); }")->g()); while (1);'))
            self.assertEqual(game.output().count("eval_cost too big 100000\n"), 4)
            self.assertIn("Division by zero", game.read("debug.log"))
            self.assertEqual(game.collect_garbage(user), "")

    def test_a_command_does_not_pay_for_what_ran_before_it(self):
        with Game({"spy.c": 'catch_tell(text) { if (text[0..1] == "% ") while (get_eval_cost() > 5000); }'}) as game:
            user = game.connect()
            user.run('snoop(load("/spy"), this_player());')
            self.assertEqual(user.value("get_eval_cost() > 90000"), "1")

    def test_an_exclamation_mark_passes_by_an_input_to(self):
        with Game({"listener.c": LISTENER}) as game:
            user = game.connect()
            user.send('run "/listener"->listen();\n!ping past\ntext')
            self.assertEqual(user.expect("heard text\n"), "pong past\n")

    def test_a_destructed_user_is_disconnected(self):
        with Game(lines=2) as game:
            ann, bob = game.connect(1), game.connect(2)
            bob.send('run write("bye\\n"); destruct(this_player());')
            bob.expect("bye\n")
            bob.expect("Closing down.\n")
            self.assertEqual(ann.value("sizeof(users())"), "1")
            self.assertEqual(game.collect_garbage(ann), "")


class Shutdown(unittest.TestCase):
    def test_everybody_is_told_and_the_swap_file_goes(self):
        watcher = """
            note(text) { write_file("/notes", text + "\\n"); }
            notify() { note("notify"); }
            remove(user) { note("remove"); }
            stop() {
                set_hook("notify_shutdown", #'notify);
                set_hook("remove_player", #'remove);
                shutdown();
                note("asked");
            }"""
        with Game({"watcher.c": watcher, "idle.c": "f() {}"}, lines=2) as game:
            ann, bob = game.connect(1), game.connect(2)
            ann.run('swap(load("/idle"));')
            self.assertTrue((game.mudlib / "ORVEX.SWAP").exists())
            ann.send('run "/watcher"->stop();\nrun "/watcher"->note("too late");')
            self.assertEqual(game.wait(), 0)
            bob.expect("Game driver shouts: Orvex shutting down immediately.\n")
            self.assertEqual(game.read("notes"), "asked\nnotify\nremove\nremove\n")
            self.assertIn("Shutting down ipc...\n", game.output())
            self.assertFalse((game.mudlib / "ORVEX.SWAP").exists())

    def test_errors_do_not_hold_it_up(self):
        spoiler = """
            fail() { raise_error("no\\n"); }
            catch_tell(text) { fail(); }
            stop() {
                set_hook("notify_shutdown", #'fail);
                set_hook("remove_player", #'fail);
                shadow(this_player(), 1);
                shutdown();
            }"""
        with Game({"spoiler.c": spoiler}) as game:
            game.connect().send('run "/spoiler"->stop();')
            self.assertEqual(game.wait(), 0)


class Reports(unittest.TestCase):
    def test_the_status_counts_what_is_made_and_freed(self):
        def figures(label):
            return [int(n) for n in re.search(label + r":\t+ *(\d+) +(\d+)", user.command("status")).groups()]

        with Game({"thing.c": "int a, b;"}) as game:
            user = game.connect()
            user.run('load("/thing");')
            count, size = figures("Objects")
            user.run('clone_object("/thing"); destruct(clone_object("/thing")); destruct(this_object());')
            self.assertEqual(figures("Objects"), [count + 1, size + 84 + 2 * 8])

            status = user.command("status")
            self.assertIn("Memory reserved:\t\t\t   950000\n", status)
            self.assertRegex(status, r"call out:\t\t\t +0 +0 \(current length 0\)\n\t{5} -{8}\nTotal:\t{5} +\d+\n$")

    def test_the_tables_overheads_are_their_real_sizes(self):
        with Game({"thing.c": "int a;"}, ["-E10000000"]) as game:
            user = game.connect()
            self.assertEqual(user.run('for (i = 0; i < 3000; i++) clone_object("/thing");'), "")
            self.assertEqual(user.run('a = ([]); for (i = 0; i < 9000; i++) a["/players/characters/" + i] = 1;'), "")
            tables = user.command("status tables")
            chain_length = float(re.search(r"Average hash chain length\t +(\d+\.\d\d)\n", tables).group(1))
            chain_bytes = int(re.search(r"hash table overhead\t\t\t +(\d+)\n", tables).group(1))
            self.assertLessEqual(chain_length, 1.0)
            self.assertGreaterEqual(chain_bytes, 4 * 3000)
            strings_line = re.search(r"Strings malloced\t\t +(\d+) +\d+ \+ (\d+) overhead\n", tables)
            strings, overhead = map(int, strings_line.groups())
            self.assertGreaterEqual(overhead - 6 * strings, 4 * strings)

    def test_the_other_topics(self):
        with Game({"idle.c": "f() {}"}) as game:
            user = game.connect()
            user.run('set_heart_beat(1); call_out("run", 1000); swap(load("/idle"));')
            tables = user.command("status tables")
            self.assertRegex(tables, r"Cache hits: \d+\.\d\d%\n")
            self.assertIn("Number of objects with heart beat: 1,", tables)
            self.assertIn("Number of allocated call outs:       20,      640 bytes\nCurrent length: 1\n", tables)
            self.assertRegex(user.command("status swap"), r"^   1 prog blocks swapped, +\d+ bytes\n   0 prog blocks unsw")
            self.assertNotIn("Total", user.command("status quo"))

    def test_the_object_dump(self):
        holder = """
            mixed a, b;
            share() { a = b = ({ 1, "abcd" }); set_heart_beat(1); move_object(this_object(), "/room/start"); }
            nest() { int i; for (i = 0; i < 50000; i++) a = ({ a }); b = ([ 1: a ]); b[2] = b; }"""
        idle = "mixed a; f() { a = allocate(3000); }"
        with Game({"holder.c": holder, "idle.c": idle}, ["-E1000000"]) as game:
            user = game.connect()
            user.run('clone_object("/holder")->share(); "/holder"->nest(); "/idle"->f(); swap(load("/idle"));')
            self.assertEqual(user.command("dumpallobj"), "Dumping to OBJ_DUMP ...done.\n")
            dump = game.read("OBJ_DUMP")
            size = 92 + 2 * 8 + (8 + 2 * 8) + 8
            self.assertRegex(dump, rf"(?m)^holder#\d+ +{size} ref  1 HB room/start \(0\) $")
            self.assertRegex(dump, r"(?m)^holder +80\d{4} ref  1    -- \(0\) $")
            self.assertRegex(dump, r"(?m)^idle +24\d{3} ref  1    -- \(0\) SWAPPED$")
