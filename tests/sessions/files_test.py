"""What only the host can do to files: fill the disk, kill the driver, mount another file system."""
import os
import random
import resource
import tempfile
import time
import unittest
from pathlib import Path

from editing import Editor
from game import Game, wait_until

KEEPER = r"""
int generation;
string *items;
void save(int size) {
    generation++;
    items = map_array(allocate(size), lambda(0, sprintf("%100d", generation)));
    save_object("/scratch/keeper");
}
void save_for_ever() { while (1) save(3000); }
int restored_size() { return restore_object("/scratch/keeper") && sizeof(items); }
"""

DISK_SIZE = 20000
HANDLES = 20

# The loopback device has no speed to tell.
UNREADABLE = Path("/sys/class/net/lo/speed")


def small_disk():
    resource.setrlimit(resource.RLIMIT_FSIZE, (DISK_SIZE, DISK_SIZE))


class Printing(unittest.TestCase):
    def test_cat_and_tail(self):
        def lines(first, last):
            return "".join(f"line {number:04}\n" for number in range(first, last + 1))

        files = {"long": lines(1, 200), "short": "100%s\r\nend", "wide": "x" * 1500, "zeros": "a\0b\0\nc\n\0"}
        with Game(files) as game:
            user = game.connect()
            for call, output in [
                ('cat("/long", 3, 2)', lines(3, 4) + "2"),
                ('cat("/long", 151, 2147483647)', lines(151, 200) + "*****TRUNCATED****\n50"),
                ('cat("/long", 201)', "0"),
                ('cat("/long", -1)', "0"),
                ('cat("/short")', "100%s\nend2"),
                ('cat("/wide", 2)', "x" * 501 + "1"),
                ('tail("/long")', lines(94, 200) + "1"),
                ('tail("/short")', "100%s\nend1"),
                ('tail("/scratch")', "0"),
                # As the editor does, they leave out the NUL bytes, and nothing else.
                ('cat("/zeros")', "ab\nc\n3"),
                ('tail("/zeros")', "ab\nc\n1"),
            ]:
                with self.subTest(call):
                    self.assertEqual(user.value(call), output)


class Saving(unittest.TestCase):
    def test_a_killed_driver_leaves_a_whole_save_file(self):
        with Game({"keeper.c": KEEPER}, ["-E2000000000"]) as game:
            save_file = game.mudlib / "scratch/keeper.o"
            for _ in range(8):
                user = game.connect()
                user.run('"/keeper"->save(3000);')
                user.send('run "/keeper"->save_for_ever();')
                wait_until(lambda: "generation 1\n" not in save_file.read_text(), "the saves to begin")
                time.sleep(random.uniform(0, 0.05))
                game.kill()
                generation = int(save_file.read_text().split()[2])
                items = f'"{generation:100}",' * 3000
                self.assertEqual(save_file.read_text(), f"#0:0\ngeneration {generation}\nitems ({{{items}}})\n")
                game.start()

    def test_a_save_that_cannot_take_its_place_is_reported_and_kept(self):
        with Game({"keeper.c": KEEPER, "scratch/keeper.o/in_the_way": ""}) as game:
            self.assertEqual(game.connect().run('"/keeper"->save(0);'), "Failed to save object !\n")
            self.assertIn("scratch/keeper.o: Is a directory\n", game.output())
            self.assertIn("Failed to link scratch/keeper.tmp to scratch/keeper.o\n", game.output())
            self.assertEqual(game.read("scratch/keeper.tmp"), "#0:0\ngeneration 1\nitems ({})\n")


@unittest.skipUnless(UNREADABLE.exists(), "needs a regular file that opens but cannot be read")
class ReadErrors(unittest.TestCase):
    def test_they_are_not_taken_for_the_end_of_the_file(self):
        with Game() as game:
            (game.mudlib / "broken.o").symlink_to(UNREADABLE)
            user = game.connect()
            self.assertIn("Illegal format when restoring broken.o.", user.value('restore_object("/broken")'))
            self.assertEqual(user.value('tail("/broken.o")'), "0")


class FewHandles(unittest.TestCase):
    def test_the_master_can_log_that_a_compilation_has_used_them_up(self):
        files = {f"nest{n}.h": f'#include "nest{n + 1}.h"\n' for n in range(HANDLES)}
        with Game({**files, "nest.c": '#include "nest0.h"\n'}) as game:
            user = game.connect()
            user.run("""set_hook("log_error", lambda(({ 'f, 'text }), ({ #'write_file, "/scratch/log", 'text })));""")
            resource.prlimit(game.process.pid, resource.RLIMIT_NOFILE, (HANDLES, HANDLES))
            self.assertIn("Error in loading object", user.run('load("/nest");'))
            self.assertIn("#include", game.read("scratch/log"))
            self.assertEqual(user.value('file_size("/nest.c")'), "19")


class FullDisk(unittest.TestCase):
    def test_the_old_save_file_survives(self):
        with Game({"keeper.c": KEEPER}, preexec_fn=small_disk) as game:
            user = game.connect()
            self.assertEqual(user.run('"/keeper"->save(10);'), "")
            self.assertEqual(user.run('"/keeper"->save(1000);'), "Failed to save to file. Disk could be full.\n")
            self.assertEqual(user.value('"/keeper"->restored_size()'), "10")
            self.assertFalse((game.mudlib / "scratch/keeper.tmp").exists())

    def test_short_writes_are_failures(self):
        with Game({"nearly": "x" * (DISK_SIZE - 2)}, preexec_fn=small_disk) as game:
            user = game.connect()
            self.assertEqual(user.value('write_file("/nearly", "abc")'), "0")
            self.assertEqual(user.value('write_bytes("/nearly", -1, "abc")'), "0")

    def test_a_program_that_cannot_be_swapped_stays_and_keeps_its_room(self):
        files = {"big.c": "f(x) {" + "x += 100000;\n" * 4000 + "return x; }\n", "small.c": "f() { return 1; }\n"}
        with Game(files, ["-d", "-d"], preexec_fn=small_disk) as game:
            user = game.connect()
            self.assertEqual(user.run('swap(load("/small")); swap(load("/big")); write("/big"->f(0));'), "400000000")
            log = game.read("debug.log")
            self.assertRegex(log, r"Swap object small .*\nlocate_out:[ 0-9A-F]*\n--big loaded\n")
            self.assertRegex(log, r"Swap object big .*\nlocate_out:[ 0-9A-F]*\nI/O error in swap.\nlocate_in:[ 0-9A-F]*\n")
            self.assertEqual(log.count("locate_in:"), 1)
            # Where the write failed, nothing is written again.
            status = user.command("status swap")
            self.assertRegex(status, r"^   2 prog blocks swapped,.*\n   0 prog blocks unswapped,.*\n   0 free prog blocks")
            self.assertEqual(user.run('write("/small"->f());'), "1")
            self.assertEqual(game.read("debug.log").count("locate_in:"), 2)


class SwapFile(unittest.TestCase):
    def test_it_goes_with_the_driver(self):
        with Game() as game:
            user = game.connect()
            user.run('swap(load("/obj/counter"));')
            self.assertTrue((game.mudlib / "ORVEX.SWAP").exists())
            user.send("shutdown")
            self.assertEqual(game.wait(), 0)
            self.assertFalse((game.mudlib / "ORVEX.SWAP").exists())

    def test_a_file_put_in_its_place_stays(self):
        with Game() as game:
            user = game.connect()
            user.run('swap(load("/obj/counter")); write_file("/kept", "mine"); rename("/kept", "/ORVEX.SWAP");')
            user.send("shutdown")
            self.assertEqual(game.wait(), 0)
            self.assertEqual(game.read("ORVEX.SWAP"), "mine")

    def test_game_code_cannot_change_it(self):
        with Game({"small.c": "f() { return 1; }\n"}) as game:
            user = game.connect()
            user.run('rename("/debug.log", "/ORVEX.SWAP"); swap(load("/small"));')
            image = game.read("ORVEX.SWAP")
            for call, answer in [
                ('write_bytes("/./ORVEX.SWAP", 0, "junk")', "0"),
                ('write_file("/ORVEX.SWAP", "junk")', "Wrong permissions"),
                ('rename("/ORVEX.SWAP/", "/OBJ_DUMP")', "cannot move"),
            ]:
                self.assertIn(answer, user.value(call))
            self.assertIn("can't be opened for writing", Editor(game, user, name="small.c").type("w ORVEX.SWAP", "q"))
            self.assertEqual(game.read("ORVEX.SWAP"), image)
            self.assertEqual(user.value('"/small"->f()'), "1")

    def test_it_does_not_stand_in_for_a_closed_standard_stream(self):
        with Game({"small.c": "f() { return 1; }\n"}, preexec_fn=lambda: os.closerange(0, 3)) as game:
            user = game.connect()
            user.run('swap(load("/small")); disable_commands(); write("to nobody");')
            self.assertNotIn("to nobody", game.read("ORVEX.SWAP") + game.read("debug.log"))

    def test_a_short_read_is_fatal(self):
        with Game({"small.c": "f() { return 1; }\n"}) as game:
            user = game.connect()
            user.run('swap(load("/small"));')
            swap_file = game.mudlib / "ORVEX.SWAP"
            os.truncate(swap_file, swap_file.stat().st_size - 1)
            user.send('run "/small"->f();')
            self.assertEqual(game.wait(), 1)
            self.assertIn("Couldn't read the swap file.", game.output())


class OtherFileSystem(unittest.TestCase):
    def test_a_move_copies_and_a_failed_copy_loses_nothing(self):
        if not os.access("/dev/shm", os.W_OK) or os.stat("/dev/shm").st_dev == os.stat(tempfile.gettempdir()).st_dev:
            self.skipTest("there is no second file system")
        files = {"fits": "new", "too_big": "x" * (DISK_SIZE + 1)}
        with tempfile.TemporaryDirectory(dir="/dev/shm") as other, Game(files, preexec_fn=small_disk) as game:
            (game.mudlib / "other").symlink_to(other)
            (game.mudlib / "fits").chmod(0o654)
            user = game.connect()
            self.assertEqual(user.value('rename("/fits", "/other/target")'), "0")
            self.assertIn("other/target: write failed", user.run('rename("/too_big", "/other/target");'))

            self.assertEqual(os.listdir(other), ["target"])
            self.assertEqual(game.read("other/target"), "new")
            self.assertEqual(Path(other, "target").stat().st_mode & 0o777, 0o654)
            self.assertEqual([name for name in files if (game.mudlib / name).exists()], ["too_big"])


class Indenting(unittest.TestCase):
    def start(self, script):
        """A game whose indenter is this shell script."""
        programs = self.enterContext(tempfile.TemporaryDirectory())
        indent = Path(programs, "indent")
        indent.write_text("#!/bin/sh\n" + script)
        indent.chmod(0o755)
        game = self.enterContext(Game({"-o;$(x).c": ""}, env={"PATH": programs + os.pathsep + os.environ["PATH"]}))
        return game, game.connect()

    def test_the_name_is_one_argument_and_never_an_option(self):
        game, user = self.start('printf "%s|" "$@" > arguments\ncp "$1" "$1~"\n')
        self.assertEqual(user.value('cindent("/-o;$(x).c")'), "1")
        self.assertEqual(game.read("arguments"), "./-o;$(x).c|-vxc|")
        self.assertEqual(list(game.mudlib.glob("*~")), [])
        self.assertEqual(user.value('cindent("/missing.c")'), "0")

    def test_an_indenter_that_never_ends_does_not_stop_the_game(self):
        _, user = self.start("exec sleep 1000\n")
        self.assertEqual(user.value('cindent("/room/start.c")'), "0")
