"""The operator's consoles, in a real terminal."""
import os
import signal
import unittest

from game import compat_mode, wait_until
from terminal import GameOnTerminal

CURSOR, BAR, HISTORY = 21, 22, 23

# The tests' usual user has neither prompt nor echo.
USER = """
inherit "/obj/user";
void logon() {
    ::logon();
    set_prompt("> ");
    write(to_string(({ 255, 252, 1 })) + "Ready.\\n");
}
ask() { input_to("got", 1); }
got(text) { write("length " + strlen(text) + "\\n"); }
"""
MASTER = """
inherit "/secure/master";
connect() { return clone_object("/console_user"); }
"""
BIG = "f(x) {" + "x += 100000;\n" * 5000 + "}\n"

# An object that the master fails to vouch for must go, and that takes its program, whose room the master has eaten.
HOG = """
mixed hoard;
crowd_out(name) {
    swap(find_object(name));
    while (1)
        hoard = ({ hoard, allocate(1000) });
}
doom(name) { set_hook("creator_file", #'crowd_out); load(name); }
"""


class ConsoleTest(unittest.TestCase):
    def start(self, files=None, options=(), **how):
        files = {"console_user.c": USER, "console_master.c": MASTER, **(files or {})}
        self.game = self.enterContext(GameOnTerminal(files, ["-Mconsole_master", *options], **how))
        self.terminal = self.game.terminal
        return self.terminal

    def log_on(self):
        self.terminal.expect("[AVAILABLE]")
        self.terminal.press("x")
        self.terminal.expect("Ready.")


class Playing(ConsoleTest):
    def test_two_consoles_from_first_key_to_shutdown(self):
        terminal = self.start()
        self.log_on()
        mode = "Compat" if compat_mode() else "Native"
        terminal.expect(f" #1  [CONNECTED]   MSDOS v0.5 Corvane03.02@304 {mode} Driver (Help: Alt-Z)", BAR)
        terminal.press("F2", "M-h")
        terminal.expect(" #2  [AVAILABLE]", BAR)
        self.log_on()
        terminal.enter('run say("From " + query_ip_number() + "\\n");')
        terminal.press("F1")
        terminal.expect("From 101.0.0.0")
        terminal.press("M-h")
        terminal.expect("Closing down.")
        terminal.expect(" #1  [AVAILABLE]", BAR)
        terminal.press("F2")
        terminal.expect(" #2  [CONNECTED]", BAR)
        terminal.press("M-x")
        self.game.expect_shell(0)
        self.assertIn("Shutting down ipc...\n\n[DETACHED]\n", self.game.output())

    def test_colours_wrapping_and_scrolling(self):
        terminal = self.start(env={"MUD_BAR": "rB"})
        self.log_on()
        terminal.enter('run for (i = 0; i < 60; i++) write("row " + i + "\\n"); printf("%c[1;32m%\'+\'100s\\n", 27, "");')
        rows = terminal.expect("+" * 20, CURSOR - 1)
        self.assertEqual(rows[CURSOR - 2], "+" * 80)
        self.assertRegex("\n".join(terminal.rows(colours=True)), r"(?s)\x1b\[1m\x1b\[32m(\x1b\[40m)?\+{80}.*\x1b\[31m\x1b\[44m #1")
        terminal.press("PPage", "Up", "Up", "Down")
        self.assertEqual(terminal.expect("row 18", 0)[BAR][78], "#")
        terminal.press("Home", "NPage")
        terminal.expect("Welcome.")
        terminal.press("End", "a")
        self.assertEqual(terminal.expect("> a", CURSOR)[BAR][78:], "")

    def test_history_has_every_line_but_a_password(self):
        terminal = self.start(options=["-d"])
        self.log_on()
        terminal.enter("ping one\rrun this_player()->ask();\rses\u00e4me")
        self.assertNotIn("ses", "".join(terminal.expect("length 5")))
        # Not even the debug log learns what was dropped from it.
        self.assertNotIn("Tel_neg", self.game.read("debug.log"))
        terminal.expect("run this_player()", HISTORY)
        terminal.press("Left", "IC", "C-F5", "DC", "BSpace", "x", "Enter")
        terminal.expect("pong ox")

    def test_a_paste_of_many_lines_loses_nothing(self):
        terminal = self.start({"tally.c": "int count; add() { return ++count; }"})
        self.log_on()
        terminal.enter('run "/tally"->add();\r' * 40 + 'run write("counted " + "/tally"->add());')
        terminal.expect("counted 41")

    def test_help_and_the_operators_programs(self):
        terminal = self.start(env={"COMSPEC": "PS1=inner: sh", "MUD_EDITOR": "echo editing; read answer"})
        self.log_on()
        terminal.press("M-z")
        self.assertEqual(terminal.expect("Press Key to Continue.", 14)[0], " " * 26 + "-=[ Help ]=-")
        terminal.press("M-f", "Up", "q", "M-s")
        terminal.expect("inner:")
        terminal.enter("echo sum $((2 + 3))")
        terminal.expect("sum 5")
        terminal.enter("exit")
        terminal.expect("[CONNECTED]", BAR)
        terminal.press("M-e")
        terminal.expect("editing")
        terminal.press("C-c")
        terminal.expect("[CONNECTED]", BAR)
        terminal.enter("ping back")
        terminal.expect("pong back")


class Terminals(ConsoleTest):
    def test_the_screen_follows_the_video_mode_and_the_size(self):
        terminal = self.start(size=(100, 60))
        self.log_on()
        terminal.expect("[CONNECTED]", 48)
        terminal.press("M-m")
        self.assertEqual("".join(terminal.expect("[CONNECTED]", 23)[25:]), "")
        terminal.press("M-m")
        terminal.expect("[CONNECTED]", 48)
        terminal.resize(20, 6)
        terminal.expect("[CONNECTED]", 4)
        terminal.resize(5, 2)
        terminal.enter("ping tiny")
        terminal.expect("pong")
        terminal.resize(80, 30)
        self.assertEqual(terminal.expect("[CONNECTED]", 28)[26], "pong tiny")

    def test_the_drivers_own_output_shows_on_the_console_and_its_last_words_after_it(self):
        terminal = self.start(logged=False)
        self.log_on()
        terminal.enter('run remove_interactive(this_player()); write("stray\\n");')
        terminal.expect("]stray")
        terminal.expect("[AVAILABLE]", BAR)
        terminal.press("M-x")
        self.assertIn("[DETACHED]", self.game.expect_shell(0))

    def test_a_terminal_type_without_cursor_movement_is_taken_for_a_vt100(self):
        self.start(terminal_type="dumb")
        self.log_on()

    def test_a_bad_serial_file_leaves_a_readable_message(self):
        self.start(files={"serial": "nonsense\n"}, logged=False)
        self.assertIn("ERROR: invalid line: nonsense", self.game.expect_shell(1))

    def test_a_fatal_error_leaves_a_readable_message(self):
        terminal = self.start({"big.c": BIG}, logged=False)
        self.log_on()
        terminal.enter('run write("swapped " + "out"); swap(load("/big"));')
        terminal.expect("swapped out")
        self.game.write("ORVEX.SWAP", "")
        terminal.enter('run "/big"->f();')
        self.assertIn("Couldn't read the swap file.", self.game.expect_shell(1))

    def test_exhausted_memory_leaves_a_readable_message(self):
        options = ["--max_malloced", "4000000", "-rs0", "-rm0", "-ru0"]
        terminal = self.start({"big.c": BIG, "hog.c": HOG}, options, logged=False)
        self.log_on()
        terminal.enter('run "/hog"->doom("/big");')
        self.assertIn("Totally out of MEMORY.", self.game.expect_shell(2))

    def test_a_deadly_signal_leaves_the_terminal_usable(self):
        for number in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGABRT):
            with self.subTest(number):
                self.start().expect("[AVAILABLE]")
                os.kill(self.game.pid(), number)
                self.game.expect_shell(128 + number)

    def test_the_console_users_are_hung_up_when_the_terminal_goes(self):
        terminal = self.start()
        self.log_on()
        line = self.game.connect(greeting="Ready.\n")

        def user_count():
            line.send('run write("users" + "=" + sizeof(users()) + ".\\n");')
            line.expect("users=")
            return int(line.expect(".\n"))

        self.assertEqual(user_count(), 2)
        terminal.close()
        wait_until(lambda: user_count() == 1, "the console's user to be hung up")

    def test_the_signal_to_end_shuts_down_as_alt_x_does(self):
        self.start(logged=False)
        self.log_on()
        os.kill(self.game.pid(), signal.SIGTERM)
        rows = self.game.expect_shell(0)
        self.assertIn("Shutting down ipc...", rows)
        self.assertIn("[DETACHED]", rows)

    def test_the_serial_lines_outlive_the_terminal(self):
        terminal = self.start()
        self.log_on()
        line = self.game.connect()
        terminal.press("M-z")
        terminal.expect("Press Key")
        terminal.close()
        line.send('run say("anybody?\\n"); write("still " + "here\\n");')
        line.expect("still here\n")

        def is_asleep():
            with open(f"/proc/{self.game.pid()}/stat") as status:
                return status.read().rpartition(")")[2].split()[0] == "S"

        wait_until(is_asleep, "the driver to sleep")
