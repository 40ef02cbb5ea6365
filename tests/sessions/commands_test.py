"""What users see of the command parser, of the driver's own commands, and of each other's messages."""
import unittest

from game import Game, compat_mode


class DebugCommands(unittest.TestCase):
    def test_they_come_before_the_actions_until_wizards_are_named(self):
        with Game() as game:
            user = game.connect()
            self.assertEqual(user.command("debugmalloc") + user.command("debugmalloc"), "On.\nOff.\n")
            self.assertIn("Sentences:", user.command("status"))
            self.assertEqual(user.command("status quo"), "What ?\n")
            user.command("dumpallobj")
            self.assertIn("room/start", game.read("OBJ_DUMP"))

            user.run("set_is_wizard(this_player(), 0);")
            self.assertEqual(user.command("status"), "What ?\n")
            self.assertNotIn("What ?", user.command("malloc"))
            user.run("set_is_wizard(this_player(), 1);")
            self.assertEqual(user.command("debugmalloc"), "On.\n")

    def test_new_small_blocks_are_shown_to_whom_the_master_allows(self):
        with Game() as game:
            user = game.connect()
            self.assertEqual(user.command("showsmallnewmalloced"), "No previous call. please redo.\n")
            user.run('set_prompt(""); load_source("string s; keep(t) { s = t + t; }\\n")->keep("mark");')
            self.assertRegex(user.command("showsmallnewmalloced"), r"adress: 0x\w+ size: 0x\w+ 'markmark'\n")
            user.run('set_hook("query_player_level", lambda(0, 0));')
            self.assertEqual(user.command("showsmallnewmalloced"), "")


class Messages(unittest.TestCase):
    def test_write_shows_any_value_briefly(self):
        with Game() as game:
            output = game.connect().run('write(-1); write(2.5); write(({})); write(([])); write(load("/room/start"));')
            self.assertEqual(output, "-12.5<ARRAY><UNKNOWN>OBJ(room/start)")

    def test_a_shout_is_cleaned_logged_and_heard_by_the_others(self):
        with Game(lines=2, files={"log/SHOUTS": ""}) as game:
            ann, bob = game.connect(1), game.connect(2)
            self.assertEqual(ann.run('shout("a\\tb\\n");'), "")
            self.assertEqual(bob.command(""), "a b\n")
            ann.run('a = clone_object("/obj/puppet"); a->set_up("troll"); a->act(#\'enable_commands); shout("roar");')
            self.assertEqual(game.read("log/SHOUTS"), "troll: roar\n")

    def test_an_action_without_its_function_is_reported(self):
        with Game() as game:
            user = game.connect()
            user.run('move_object(this_object(), this_player()); add_action("gone", "go");')
            self.assertEqual(user.command("go"), "Error: function gone not found.\n")
            # A message that is longer than the output path takes at once arrives in pieces.
            user.run('move_object(this_object(), this_player()); for (a = "gone"; i < 12; i++) a += a; add_action(a, "far");')
            self.assertEqual(user.command("far"), f"Error: function {'gone' * 4096} not found.\n")

    @unittest.skipIf(compat_mode(), "there are no effective user ids")
    def test_a_failure_text_is_expanded_with_the_backbones_euid_and_no_longer(self):
        lever = """
            offer() { move_object(this_object(), this_player()); add_action("pull", "pull"); }
            pull(call) { notify_fail("@@" + call + ":/lever@@"); }
            euid() { return geteuid(this_player()); }
            fail() { raise_error("on purpose\\n"); }
        """
        with Game(files={"lever.c": lever}) as game:
            user = game.connect()
            user.run('"/lever"->offer();')
            self.assertEqual(user.command("pull euid"), "backbone")
            self.assertIn("on purpose", user.command("pull fail"))
            self.assertEqual(user.value("geteuid(this_player())"), '"root"')
