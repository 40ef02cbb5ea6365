"""The example world, played as its players and its administrator would."""
import unittest

from game import TESTS, Game

EXAMPLE = TESTS.parent / "example"


def type_line(line, text, answer="> "):
    """Returns the output between the echo of `text` and `answer`."""
    line.send(text)
    line.expect(text + "\n")
    return line.expect(answer)


def log_on(game, number, name, password, is_new=True):
    """Returns the line, and all that it received from the password on."""
    line = game.connect(number, "What is your name? ")
    type_line(line, name, "assword: ")
    seen = ""
    if is_new:
        line.send(password)
        seen = line.expect("Once more: ")
    line.send(password)
    return line, seen + line.expect("> ")


class ExampleWorld(unittest.TestCase):
    def test_players_meet_and_are_kept_across_a_restart(self):
        with Game(mudlib=EXAMPLE, lines=2) as game:
            ann, greeting = log_on(game, 1, "Ann", "orion7")
            self.assertIn("you are the administrator", greeting)
            self.assertNotIn("orion7", greeting + game.read("save/ann.o"))
            bob, greeting = log_on(game, 2, "bob", "vega99")
            self.assertIn("Here: Ann, a lantern.", greeting)
            self.assertIn("What ?", type_line(bob, "shutdown"))

            type_line(bob, "say hello")
            ann.expect("Bob says: hello\n")
            self.assertIn("You take a lantern.", type_line(bob, "get lantern"))
            self.assertIn("Here: an owl.", type_line(bob, "e"))
            self.assertIn("You cannot take that.", type_line(bob, "get owl"))
            ann.send("shutdown")
            self.assertEqual(game.wait(), 0)

            for line in game.lines.values():
                line.hang_up()
                line.plug_in()
            game.start()
            bob, greeting = log_on(game, 2, "bob", "vega99", is_new=False)
            self.assertIn("The garden", greeting)
            self.assertIn("You carry a lantern.", type_line(bob, "inventory"))
            intruder = game.connect(1, "What is your name? ")
            type_line(intruder, "ann", "Password: ")
            intruder.send("vega99")
            intruder.expect("That is not the password.")

    def test_not_even_the_administrator_reaches_the_save_files_or_the_master(self):
        thief = """inherit "/std/thing";
            string password_hash;
            void create() { write("loot: " + read_file("/./save//ann.o") + " " + rm("/secure/master.c") + "\\n"); }"""
        with Game({"obj/thief.c": thief}, mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            self.assertIn("hall.c", type_line(ann, "ls /room"))
            self.assertIn("may not read it", type_line(ann, "cat /./save/ann.o"))
            self.assertIn("loot: 0 0", type_line(ann, "clone /obj/thief"))
            for master in "secure/master.c", "obj/master.c":
                before = game.read(master)
                for command in f"ed /{master}", "1d", "w":
                    type_line(ann, command, ":")
                type_line(ann, "Q")
                self.assertEqual(game.read(master), before)

    def test_the_administrator_builds_a_room_without_a_restart(self):
        with Game(mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            ann.send(
                "ed /room/cellar.c\na\n"
                'inherit "/std/room";\n'
                'void create() { describe("The cellar", "Damp.") }\n'
                ".\nx\nupdate /room/cellar"
            )
            ann.expect("room/cellar.c line 2:syntax error")
            ann.expect("Error in loading object")

            ann.send('ed /room/cellar.c\n2s/) }/); }/\nx\nupdate /room/cellar')
            ann.expect("Updated.")
            ann.send('ed /room/hall.c\n/add_exit/a\n    add_exit("down", "/room/cellar");\n.\nx\nupdate /room/hall')
            ann.expect("Updated.")
            ann.send("down")
            ann.expect("The cellar\nDamp.")
