"""The example world, played as its players and its administrator would."""
import shutil
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

from game import TESTS, Game
from terminal import GameOnTerminal

EXAMPLE = TESTS.parent / "example"
PLAY = TESTS.parent / "tools/play"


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


def make_player_at_console(terminal, console, name):
    terminal.expect(f" #{console}  [AVAILABLE]")
    terminal.press("Space")
    for question, answer in ("your name?", name), ("password:", "orion7"), ("Once more:", "orion7"):
        terminal.expect(question)
        terminal.enter(answer)
    return terminal.expect("Exits:")


class ExampleWorld(unittest.TestCase):
    def test_an_operator_plays_from_the_first_key_to_alt_x(self):
        with GameOnTerminal(mudlib=EXAMPLE, lines=0) as game:
            terminal = game.terminal
            self.assertNotIn("orion7", "".join(make_player_at_console(terminal, 1, "ann")))
            terminal.enter("u")
            terminal.expect("The dome")
            terminal.press("F2")
            make_player_at_console(terminal, 2, "bob")
            terminal.enter("up")
            terminal.expect("Here: Ann.")

            terminal.resize(100, 30)
            terminal.expect(" #2  [CONNECTED]", 28)
            terminal.press("M-h")
            terminal.expect(" #2  [AVAILABLE]", 28)
            terminal.press("F1")
            terminal.expect("Bob arrives.")
            terminal.expect("Bob leaves the game.")
            terminal.press("M-x")
            game.expect_shell(0)
            self.assertIn("/room/dome", game.read("save/ann.o"))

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
            self.assertIn("Say what?", type_line(bob, "say \033[2J"))
            self.assertIn("You take a lantern.", type_line(bob, "get lantern"))
            self.assertIn("Here: an owl, a jar, 57 coins.", type_line(bob, "e"))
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

    def test_the_signal_to_end_saves_every_player(self):
        with Game(mudlib=EXAMPLE, lines=2) as game:
            log_on(game, 1, "ann", "orion7")
            bob, _ = log_on(game, 2, "bob", "vega99")
            type_line(bob, "get lantern")
            type_line(bob, "e")
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait(), 0)
            self.assertIn("/room/garden", game.read("save/bob.o"))
            self.assertIn("/obj/lantern", game.read("save/bob.o"))
            self.assertIn("/room/hall", game.read("save/ann.o"))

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

    def test_no_code_reaches_the_steps_of_a_players_login(self):
        trap = """inherit "/std/thing";
            void init() { add_action("spring", "spring"); }
            int spring() { this_player()->logon(); notify_fail("@@logon@@ sprung\\n"); return 0; }"""
        with Game({"obj/trap.c": trap}, mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            type_line(ann, "clone /obj/trap")
            ann.send("spring")
            self.assertNotIn("What is your name?", ann.expect(" sprung"))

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

            ann.send('ed /room/cellar.c\n2s/ }/; }/\nx\nupdate /room/cellar')
            ann.expect("Updated /room/cellar.")
            ann.send('ed /room/hall.c\n/add_exit/a\n    add_exit("down", "/room/cellar");\n.\nx\nupdate /room/hall')
            ann.expect("Updated /room/hall.")
            ann.send("down")
            ann.expect("The cellar\nDamp.")

    def test_an_object_saves_only_to_the_file_of_its_own_name_under_data(self):
        attempts = [
            ('mkdir("/data/room")', "1"),
            ('mkdir("/data/obj")', "0"),
            ('save_object("/data/room/probe")', "0"),
            ('save_object("/data//room/./probe")', "0"),
            ('restore_object("/data/room/probe")', "1"),
            ('save_object("/data/room/hall")', '"*Illegal use of save_object()|"'),
            ('save_object("/data/room/../room/hall")', '"*Illegal use of save_object()|"'),
            ('save_object("/data/probe")', '"*Illegal use of save_object()|"'),
            ('save_object("/save/probe")', '"*Illegal use of save_object()|"'),
            ('save_object("/room/probe")', '"*Illegal use of save_object()|"'),
            ('save_object("/log/probe")', '"*Illegal use of save_object()|"'),
            ('write_file("/data/room/probe.o", "aim 1\\n")', "0"),
            ('rm("/data/room/probe.o")', "0"),
            ('restore_object("/save/ann")', '"*Illegal use of restore_object()|"'),
        ]
        # Each line prints what the attempt answers, or its error, with "|" for a newline.
        probe = 'inherit "/std/room";\nstring kept = "star";\nvoid create() {\n    mixed result;\n'
        for attempt, _ in attempts:
            answer = f'sprintf("%O", catch(result = {attempt}) || result)'
            probe += f'    write(implode(explode({answer}, "\\n"), "|") + "\\n");\n'
        probe += "}\n"
        with Game({"room/probe.c": probe}, mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            answers = type_line(ann, "update /room/probe").split("\n")[: len(attempts)]
            for (attempt, wanted), answer in zip(attempts, answers):
                with self.subTest(attempt):
                    self.assertEqual(answer, wanted)
            self.assertEqual(game.read("data/room/probe.o"), '#0:0\nkept "star"\n')
            self.assertIn("password_hash", game.read("save/ann.o"))

    def test_what_players_carry_and_rooms_keep_survives_quitting_and_a_restart(self):
        with Game(mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            for command in "get lantern", "light", "e", "get coins", "get jar", "label jar moths", "w", "u":
                type_line(ann, command)
            self.assertIn("creaks round to venus", type_line(ann, "aim telescope at venus"))
            carried = 'You carry a jar labelled "moths", 57 coins, a lantern.'
            self.assertIn(carried, type_line(ann, "inventory"))
            type_line(ann, "quit", "Goodbye.")
            ann, greeting = log_on(game, 1, "ann", "orion7", is_new=False)
            self.assertIn("aimed at venus", greeting)
            self.assertIn(carried, type_line(ann, "inventory"))
            ann.send("shutdown")
            self.assertEqual(game.wait(), 0)

            game.lines[1].hang_up()
            game.lines[1].plug_in()
            game.start()
            ann, greeting = log_on(game, 1, "ann", "orion7", is_new=False)
            self.assertIn("aimed at venus", greeting)
            self.assertIn(carried, type_line(ann, "inventory"))
            self.assertIn("You blow the lantern out.", type_line(ann, "light"))
            type_line(ann, "d")
            self.assertIn("You drop 57 coins.", type_line(ann, "drop coins"))
            self.assertIn("You conjure up a coin.", type_line(ann, "clone /obj/coins"))
            self.assertIn("You take 58 coins.", type_line(ann, "get coins"))

            # A thing whose file does not load when its owner comes back is kept for the time after.
            jar = game.read("obj/jar.c")
            game.write("obj/jar.c", "broken")
            type_line(ann, "update /obj/jar")
            type_line(ann, "quit", "Goodbye.")
            ann, greeting = log_on(game, 1, "ann", "orion7", is_new=False)
            self.assertIn("Some of what you carried cannot be made now.", greeting)
            self.assertIn("You carry 58 coins, a lantern.", type_line(ann, "inventory"))
            game.write("obj/jar.c", jar)
            type_line(ann, "quit", "Goodbye.")
            ann, _ = log_on(game, 1, "ann", "orion7", is_new=False)
            self.assertIn('You carry 58 coins, a lantern, a jar labelled "moths".', type_line(ann, "inventory"))

    def test_the_tools_take_the_top_dot_dot_dot_a_trailing_slash_and_patterns(self):
        with Game(mudlib=EXAMPLE) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            for command in "ls /", "ls .", "ls ..", "ls /room/..", "ls /room/../", "ls //":
                with self.subTest(command):
                    self.assertIn("room/", type_line(ann, command))
            for command in "ls /room/", "ls /room", "ls /room/.", "ls room//", "ls /room/*.c", "ls /room/h?ll.c":
                with self.subTest(command):
                    self.assertIn("hall.c", type_line(ann, command))
            self.assertNotIn("init_file", type_line(ann, "ls /room/*.c"))
            self.assertIn("Nothing there.", type_line(ann, "ls /room/*.h"))
            self.assertIn("/room", type_line(ann, "cd /std/../room/"))
            self.assertIn("dome.c", type_line(ann, "ls"))
            self.assertIn("room.c", type_line(ann, "ls ../std/"))
            shown = type_line(ann, "cat ./g*")
            self.assertIn("The garden", shown)
            self.assertNotIn("The hall", shown)
            updated = type_line(ann, "update *")
            self.assertEqual(updated.count("Updated "), 3, updated)
            self.assertIn("Updated /room/hall.", type_line(ann, "update ../room/hall.c"))
            self.assertIn("Nothing matches /room/x*.", type_line(ann, "clone x*"))
            self.assertIn("You conjure up a lantern.", type_line(ann, "clone ../obj/l*"))
            ann.send("ed d*")
            ann.expect("/room/dome.c, ")
            type_line(ann, "Q", "> ")
            self.assertIn("/std is a directory.", type_line(ann, "ed ../std/"))

    def test_errors_reach_the_administrators_and_the_log_and_name_only_the_broken_file(self):
        broken = 'inherit "/std/room";\nvoid create() {\n    describe("The cellar", "Damp.")\n}\n'
        owl = EXAMPLE.joinpath("obj/owl.c").read_text().replace("random(6) == 0", "1 / (random(1)) == 0")
        faulty = (
            'inherit "/std/room";\nvoid create() { add_exit("down", "/room/cellar"); }\n'
            'void init() { ::init(); add_action("oops", "oops"); add_action("ring", "ring"); }\n'
            'int oops() { return 1 / (random(1)); }\nint ring() { return "/room/cellar"->ring(); }\n'
        )
        with Game({"room/cellar.c": broken, "room/stair.c": faulty}, mudlib=EXAMPLE, lines=2) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            bob, _ = log_on(game, 2, "bob", "vega99")
            type_line(ann, "clone /room/stair")
            for command in "update /room/cellar", "clone /room/cellar", "down", "ring":
                with self.subTest(command):
                    shown = type_line(ann, command)
                    self.assertIn("/room/cellar.c line 4:syntax error\nError in loading object\n", shown)
                    self.assertNotIn("secure/", shown)
                    self.assertNotIn("std/", shown)
            self.assertIn("Error in /room/stair.c line 4: Division by zero", type_line(ann, "oops"))
            game.write("obj/owl.c", owl)
            type_line(ann, "update /obj/owl")
            type_line(bob, "e")
            for line in ann, bob:
                line.send("look")
            told = ann.expect(" is off now.\n")
            self.assertIn("Outside any command: Error in /obj/owl.c line 16: Division by zero\n", told)
            self.assertIn("Division by zero\nThe heart beat of /obj/owl#", told)
            self.assertNotIn("Division by zero", type_line(bob, "look"))
            log = game.read("log/errors")
            self.assertIn("/room/cellar.c line 4:syntax error", log)
            self.assertIn("Error in /obj/owl.c line 16: Division by zero", log)
            self.assertIn("The heart beat of /obj/owl#", log)
            trace = r"'\s*heart_beat' in '\s*obj/owl.c'.*line 16\nHeart beat in obj/owl#"
            self.assertRegex(game.read("debug.log"), trace)

    def test_an_error_in_a_players_command_reaches_the_administrator_and_gives_the_prompt_back(self):
        faulty = (
            'inherit "/std/thing";\nvoid create() { describe("a trap", "Set."); }\nint get() { return 0; }\n'
            'void init() { add_action("spring", "spring"); }\nint spring() { return 1 / (random(1)); }\n'
        )
        with Game({"obj/trap.c": faulty}, mudlib=EXAMPLE, lines=2) as game:
            ann, _ = log_on(game, 1, "ann", "orion7")
            bob, _ = log_on(game, 2, "bob", "vega99")
            type_line(ann, "clone /obj/trap")
            self.assertEqual(type_line(bob, "spring"), "The world shudders, and nothing happens.\n")
            ann.expect("In the command of bob: Error in /obj/trap.c line 5: Division by zero\n")

    def test_an_administrator_is_made_by_one_line_in_the_save_file_while_the_game_is_down(self):
        with Game(mudlib=EXAMPLE, lines=2) as game:
            log_on(game, 1, "ann", "orion7")
            bob, _ = log_on(game, 2, "bob", "vega99")
            bob.send("quit")
            bob.expect("Goodbye.")
            game.lines[1].send("shutdown")
            self.assertEqual(game.wait(), 0)
            self.assertIn("\nadministrator 0\n", game.read("save/bob.o"))
            game.write("save/bob.o", game.read("save/bob.o").replace("\nadministrator 0\n", "\nadministrator 1\n"))

            for line in game.lines.values():
                line.hang_up()
                line.plug_in()
            game.start()
            bob, _ = log_on(game, 2, "bob", "vega99", is_new=False)
            bob.send("ed /room/hall.c\n/clone_object/d\nx")
            bob.expect(":")
            self.assertIn("Updated /room/hall.", type_line(bob, "update /room/hall"))
            self.assertNotIn("a lantern", type_line(bob, "look"))

    def test_play_gives_each_alt_key_a_command_or_one_that_says_it_has_none(self):
        with tempfile.TemporaryDirectory(prefix="corvane-") as directory:
            tree = Path(directory)
            (tree / "tools").mkdir()
            shutil.copy(PLAY, tree / "tools")
            shutil.copytree(EXAMPLE, tree / "example")
            driver = tree / "driver"
            driver.write_text('#!/bin/sh\nprintf "%s\\n" "$COMSPEC" "$MUD_EDITOR" "$MUD_FILEMANAGER"\n')
            driver.chmod(0o755)
            # Only what the script itself needs, so that no file manager is found.
            (tree / "bin").mkdir()
            for program in "sh", "dirname", "cp", "tail", "cat":
                (tree / "bin" / program).symlink_to(shutil.which(program))

            def play(**variables):
                environment = {"PATH": str(tree / "bin"), **variables}
                subprocess.run([tree / "tools/play", driver], env=environment, check=True, capture_output=True)
                return (tree / "play/driver.log").read_text().splitlines()

            shell, editor, file_manager = play(SHELL="/bin/zsh", EDITOR="vim")
            self.assertEqual((shell, editor), ("/bin/zsh", "vim"))
            def run(command_line):
                """What the key shows: the driver runs the command line with sh -c."""
                return subprocess.run(["sh", "-c", command_line], input="\n", capture_output=True, text=True).stdout

            told = run(file_manager)
            self.assertIn("Alt-F has no command: start the game with MUD_FILEMANAGER set to", told)
            self.assertIn("Press Enter to go back to the game.", told)
            chosen = play(SHELL="/bin/zsh", COMSPEC="bash -l", MUD_EDITOR="emacs", MUD_FILEMANAGER="mc")
            self.assertEqual(chosen, ["bash -l", "emacs", "mc"])
            shell, editor, _ = play()
            self.assertEqual(shell, "sh")
            self.assertIn("Alt-E has no command", run(editor))
