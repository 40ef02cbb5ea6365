"""The serial lines: their configuration, modems, echo, and many of them at once."""
import random
import termios
import threading
import unittest

from game import Game, wait_until

ECHO_ON = "write(to_string(({ 255, 252, 1 })));"


def user_count(line):
    return int(line.value("sizeof(users())"))


class Configuration(unittest.TestCase):
    def test_a_bad_file_ends_the_program(self):
        for text in ("1 9600\n", "0 9600 n\n", "17 9600 n\n", "4294967297 9600 n\n", "one 9600 n\n"):
            with self.subTest(text), Game({"serial": text}) as game:
                self.assertEqual(game.wait(), 1)
                self.assertIn("\nERROR: invalid line: " + text, game.output())
        for name in ("absent", "scratch"):
            with self.subTest(name), Game(env={"SERIAL": name}) as game:
                self.assertEqual(game.wait(), 1)
                self.assertIn(f"\nERROR: can't open {name}\n", game.output())

    def test_speeds_and_addresses(self):
        serial = "#" + "long comment " * 20 + "\r\n\r\n1 38400 n\r\n2 4800 x\n"
        with Game({"serial": serial}, lines=2) as game:
            for number, speed in ((1, termios.B38400), (2, termios.B2400)):
                line = game.connect(number)
                self.assertEqual(termios.tcgetattr(line.near_end)[4], speed)
                self.assertEqual(line.value("query_ip_number()"), f'"{109 + number}.0.0.0"')


class Typing(unittest.TestCase):
    def test_any_enter_is_one_line_end_and_bytes_have_seven_bits(self):
        with Game() as game:
            line = game.connect()
            line.command("ping start")
            line.send_bytes(b"ping a\rping b\r\nping \xe3\nping dx\x7f\rping end\n")
            self.assertEqual(line.expect("pong end\n"), "pong a\npong b\npong c\npong d\n")

    def test_each_enter_is_echoed_as_one_line_end(self):
        with Game() as game:
            line = game.connect()
            line.run(ECHO_ON)
            line.send_bytes(b"ping a\rping b\nping c\r\nping d\r\x00ping end\n")
            self.assertEqual(line.expect("pong end\n"), "".join(f"ping {n}\npong {n}\n" for n in "abcd") + "ping end\n")

    def test_a_long_line_goes_on_as_the_next_command(self):
        with Game() as game:
            line = game.connect()
            line.command("ping start")
            piece = "ping {}".format
            for letters, last in (("a", "b"), ("cde", "f")):
                line.send("".join(piece(c * 1994) for c in letters) + piece(last))
                self.assertEqual(line.expect(f"pong {last}\n"), "".join(f"pong {c * 1994}\n" for c in letters))

    def test_a_password_is_not_echoed_even_when_typed_ahead(self):
        asker = 'ask() { input_to("got", 1); } got(text) { write("length " + strlen(text) + "\\n"); }'
        with Game({"asker.c": asker}) as game:
            line = game.connect()
            line.run(ECHO_ON)
            line.send('run "/asker"->ask();\nsesame\nping shown')
            self.assertEqual(line.expect("pong shown\n"), 'run "/asker"->ask();\nlength 6\nping shown\n')

    def test_no_part_of_a_password_that_is_too_long_is_shown_or_run(self):
        asker = 'ask() { input_to("got", 1); } got(text) { write("length " + strlen(text) + "\\n"); }'
        with Game({"asker.c": asker}) as game:
            line = game.connect()
            line.run(ECHO_ON)
            for length in (2010, 2100, 6000):
                with self.subTest(length):
                    line.send('run "/asker"->ask();\n' + "say " + "S" * length + "\nping shown")
                    self.assertEqual(line.expect("pong shown\n"), 'run "/asker"->ask();\n'
                                     "The line was too long: only its first 1999 characters were taken.\n"
                                     "length 1999\nping shown\n")

    def test_an_endless_line_disconnects_nobody(self):
        with Game(lines=2) as game:
            ann, bob = game.connect(1), game.connect(2)
            ann.send_bytes(b"ping " + b"x" * 9000)
            ann.expect("pong " + "x" * 1994 + "\n")
            ann.command("")
            self.assertEqual(user_count(bob), 2)


class PlainLines(unittest.TestCase):
    def test_a_half_line_is_not_left_to_the_next_caller(self):
        with Game() as game:
            line = game.connect()
            line.run(ECHO_ON)
            line.send_bytes(b"ping half")
            line.expect("ping half")
            line.hang_up()
            line.plug_in()
            self.assertEqual(line.command("ping whole"), "ping whole\npong whole\nping 1\n")


class Modems(unittest.TestCase):
    def test_a_dropped_line_takes_the_next_call(self):
        with Game(lines=2, modems=[2]) as game:
            modem = game.lines[2]
            modem.expect("Welcome.\n")
            watcher = game.connect(1)
            first_caller = modem.value("file_name(this_player())")
            modem.hang_up()
            wait_until(lambda: user_count(watcher) == 1, "the caller's removal")
            modem.plug_in()
            modem.expect("Welcome.\n")
            self.assertNotEqual(modem.value("file_name(this_player())"), first_caller)

    def test_a_call_is_taken_that_came_while_the_last_caller_was_seen_off(self):
        dawdler = """used() { return rusage()[0] + rusage()[1]; }
                     dawdle() { int end; for (end = used() + 700; used() < end;); }
                     start() { set_hook("disconnect", #'dawdle); }\n"""
        with Game({"dawdler.c": dawdler}, ["-E2000000000"], modems=[1]) as game:
            modem = game.lines[1]
            modem.expect("Welcome.\n")
            modem.run('"/dawdler"->start();')
            modem.hang_up()
            modem.plug_in()
            modem.expect("Welcome.\n")

    def test_closing_hangs_up_after_the_last_words(self):
        with Game(modems=[1]) as game:
            line = game.lines[1]
            line.expect("Welcome.\n")
            line.send('run write("Bye.\\n"); destruct(this_player());')
            line.expect("Bye.\nClosing down.\n")
            line.expect("Welcome.\n")


class Load(unittest.TestCase):
    def test_sixteen_lines_with_a_deaf_one_and_a_noisy_one(self):
        rounds = 200
        with Game(lines=16) as game:
            deaf, noisy, *others = [game.connect(number) for number in range(1, 17)]
            for line in others:
                line.command("ping start")
            flood = 'run a = sprintf("%9000s", "x"); for (i = 0; i < 100; i++) write(a);'
            deaf.send("\n".join([flood] * 3))
            noise = threading.Thread(target=noisy.send_bytes, args=[random.Random(1).randbytes(100_000)], daemon=True)
            noise.start()

            for index, line in enumerate(others):
                line.send("".join(f"ping {index}.{n}\n" for n in range(rounds)) + "ping end")
            for index, line in enumerate(others):
                self.assertEqual(line.expect("pong end\n"), "".join(f"pong {index}.{n}\n" for n in range(rounds)))
            noise.join()
            self.assertEqual(user_count(others[0]), 16)

    def test_a_slow_reader_loses_nothing(self):
        with Game() as game:
            line = game.connect()
            line.command("ping start")
            text = line.run('for (i = 0; i < 3000; i++) printf("%099d\\n", i);')
            self.assertEqual(text, "".join(f"{i:099d}\n" for i in range(3000)))
