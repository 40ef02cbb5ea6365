"""The host's signals, sent to a driver without a terminal. Those on a terminal are in consoles_test.py."""
import signal
import subprocess
import unittest

from game import Game, wait_until

# Notes what the master is told, once a user has run watch().
WATCHER = """
note(text) { write_file("/notes", text + "\\n"); }
notify() { note("notify"); }
remove(user) { note("remove"); }
stall() { note("notify"); while (1); }
watch(int stalling) {
    set_hook("notify_shutdown", stalling ? #'stall : #'notify);
    set_hook("remove_player", #'remove);
}
"""


class PipedGame(Game):
    """A game whose standard output and error lead into a pipe, which the test reads."""

    def start(self):
        self.killed = False
        (self.directory / "output").touch()
        self.process = subprocess.Popen(self.arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **self.popen)


class Signals(unittest.TestCase):
    def test_a_log_reader_that_goes_away_costs_only_what_it_would_have_read(self):
        with PipedGame() as game:
            user = game.connect()
            self.assertIn(b"Corvane", game.process.stdout.read(20))
            game.process.stdout.close()
            for _ in range(3):
                user.run('write_source("/broken", "nonsense"); catch(load("/broken"));')
            self.assertEqual(user.value('"still " + "here"'), '"still here"')
            self.assertTrue(game.is_running())

    def test_each_asks_for_the_shutdown_of_alt_x(self):
        for number in signal.SIGTERM, signal.SIGINT, signal.SIGHUP:
            with self.subTest(number), Game({"watcher.c": WATCHER}, lines=2) as game:
                ann, bob = game.connect(1), game.connect(2)
                ann.run('"/watcher"->watch(0);')
                game.process.send_signal(number)
                self.assertEqual(game.wait(), 0)
                bob.expect("Game driver shouts: Orvex shutting down immediately.\n")
                self.assertEqual(game.read("notes"), "notify\nremove\nremove\n")
                self.assertIn("Shutting down ipc...\n", game.output())

    def test_a_second_one_during_the_shutdown_ends_the_game_at_once(self):
        with Game({"watcher.c": WATCHER}, ["-E2000000000"]) as game:
            game.connect().run('"/watcher"->watch(1);')
            game.process.send_signal(signal.SIGTERM)
            wait_until(lambda: (game.mudlib / "notes").exists(), "the master to be told")
            game.process.send_signal(signal.SIGINT)
            self.assertEqual(game.wait(), -signal.SIGINT)
            game.killed = True
            self.assertEqual(game.read("notes"), "notify\n")

    def test_the_others_still_end_it_at_once(self):
        for number in signal.SIGUSR1, signal.SIGALRM:
            with self.subTest(number), Game() as game:
                game.connect()
                game.process.send_signal(number)
                self.assertEqual(game.wait(), -number)
                game.killed = True


if __name__ == "__main__":
    unittest.main()
