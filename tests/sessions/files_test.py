"""What only the host can do to files: fill the disk, kill the driver, mount another file system."""
import os
import random
import re
import resource
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from editing import FAILED, Editor
from game import Game, mounted, wait_until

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

    def test_what_a_driver_killed_while_the_editor_writes_leaves_goes_at_the_next_start(self):
        with Game({"scratch/text": "old\n", "scratch/deep/er/..new-abcdef": "left", "scratch/..new-kept": "mine"}) as game:
            user = game.connect()
            self.assertIn("Removed scratch/deep/er/..new-abcdef, left by a driver that was stopped while writing it.\n", game.read("debug.log"))
            editor = Editor(game, user)
            editor.type("a", "x" * 2000, ".", *["1,$t$"] * 12)
            for _ in range(20):
                user.send("w")
                leftovers = wait_until(lambda: list(game.mudlib.glob("scratch/..new-??????")) or "lines" in user.received.decode(), "the write")
                if leftovers != True:
                    break
                user.expect("bytes\n")
            game.kill()
            self.assertEqual(len(leftovers), 1, "the driver was never caught writing")
            self.assertIn(game.read("scratch/text"), ["old\n", "old\n" + ("x" * 2000 + "\n") * 4096])

            game.start()
            game.connect()
            self.assertEqual(sorted(path.name for path in game.mudlib.glob("**/..new-*")), ["..new-kept"])
            log = game.read("debug.log")
            self.assertEqual(game.read("scratch/..new-kept"), "mine")
            self.assertEqual(log.count("Removed "), 1)
            self.assertIn(f"Removed {leftovers[0].relative_to(game.mudlib)}, left by", log)

    @unittest.skipUnless(shutil.which("strace"), "needs strace to watch the driver's calls")
    def test_a_new_file_is_on_the_disk_before_it_takes_the_old_ones_place_and_its_name_after(self):
        with Game({"keeper.c": KEEPER, "scratch/text": "old\n"}) as game, tempfile.NamedTemporaryFile("r") as trace:
            user = game.connect()
            user.run('"/keeper"->save(1);')
            calls = "fsync,rename,renameat,renameat2"
            watcher = subprocess.Popen(["strace", "-qq", "-e", f"trace={calls}", "-o", trace.name, "-p", str(game.process.pid)])
            try:
                status = Path(f"/proc/{game.process.pid}/status")
                wait_until(lambda: "TracerPid:\t0\n" not in status.read_text(), "strace to attach")
                user.run('"/keeper"->save(2);')
                Editor(game, user).type("a", "new", ".", "w", "Q")
            finally:
                watcher.terminate()
                watcher.wait()
            steps = re.sub(r"\(.*", "", trace.read()).split()
            self.assertEqual(steps, ["fsync", "rename", "fsync"] * 2)

    def test_a_save_that_cannot_take_its_place_is_reported_and_kept(self):
        with Game({"keeper.c": KEEPER, "scratch/keeper.o/in_the_way": ""}) as game:
            self.assertEqual(game.connect().run('"/keeper"->save(0);'), "Failed to save object !\n")
            self.assertIn("scratch/keeper.o: Is a directory\n", game.output())
            self.assertIn("Failed to link scratch/keeper.tmp to scratch/keeper.o\n", game.output())
            self.assertEqual(game.read("scratch/keeper.tmp"), "#0:0\ngeneration 1\nitems ({})\n")


@unittest.skipUnless(UNREADABLE.exists(), "needs a regular file that opens but cannot be read")
class ReadErrors(unittest.TestCase):
    def test_they_are_not_taken_for_the_end_of_the_file(self):
        with Game({"broken.o": ""}) as game, mounted(game.mudlib / "broken.o", "--bind", UNREADABLE):
            user = game.connect()
            self.assertIn("Illegal format when restoring broken.o.", user.value('restore_object("/broken")'))
            self.assertEqual(user.value('tail("/broken.o")'), "0")


class Sources(unittest.TestCase):
    def test_one_that_cannot_be_read_is_named_with_the_hosts_reason(self):
        with Game() as game:
            (game.mudlib / "scratch/folder.c").mkdir()
            os.mkfifo(game.mudlib / "scratch/pipe.c")
            user = game.connect()
            for name, reason in [("scratch/folder", "Is a directory"), ("scratch/pipe", "Invalid argument")]:
                with self.subTest(name):
                    seen = len(game.output())
                    self.assertIn("Could not read the file.", user.run(f'load("/{name}");'))
                    self.assertTrue(game.output()[seen:].startswith(f"{name}.c: {reason}\n"), game.output()[seen:])


class LinksOutOfTheWorld(unittest.TestCase):
    """Somebody with a shell has put links in the mudlib. Game code sees only the inside names."""

    def setUp(self):
        files = {"scratch/mine": "mine", "uses_header.c": '#include "/header.h"\n', "room/inner": "inner\n"}
        self.game = self.enterContext(Game(files))
        self.outside = self.game.directory / "outside"
        (self.outside / "dir").mkdir(parents=True)
        for name, text in {"secret": "secret\n", "code.c": "f() { return 1; }\n", "header.h": "", "victim": "victim",
                           "saved.o": '#0:0\nloot "stolen"\n', "OBJ_DUMP": "old"}.items():
            (self.outside / name).write_text(text)
        for name, target in {"out": self.outside, "up": "../outside", "secret": self.outside / "secret",
                             "code.c": "../outside/code.c", "header.h": self.outside / "header.h", "loop": "loop",
                             "scratch/dangling": self.outside / "made", "scratch/keeper.tmp": self.outside / "victim",
                             "thief.o": self.outside / "saved.o", "OBJ_DUMP": self.outside / "OBJ_DUMP",
                             "scratch/inside": "../room"}.items():
            (self.game.mudlib / name).symlink_to(target)
        self.user = self.game.connect()

    def test_every_file_efun_refuses_a_name_that_leads_out(self):
        for call in ['cat("/secret")', 'tail("/up/secret")', 'read_file("/out/secret")', 'read_bytes("/secret", 0, 3)',
                     'file_size("/loop")', 'get_dir("/out/")', 'get_dir("/up/*")', 'get_dir("/secret", 3)',
                     'write_file("/scratch/dangling", "x")', 'write_file("/out/new", "x")', 'write_bytes("/secret", 0, "x")',
                     'rm("/out/secret")', 'rm("/secret")', 'rename("/out/secret", "/scratch/taken")',
                     'rename("/scratch/mine", "/up/mine")', 'mkdir("/out/new")', 'rmdir("/out/dir")',
                     'save_object("/out/saved")', 'ed("/secret")', 'cindent("/code.c")']:
            with self.subTest(call):
                self.assertIn("Illegal path: ", self.user.value(call))
        self.assertEqual(sorted(os.listdir(self.outside)), ["OBJ_DUMP", "code.c", "dir", "header.h", "saved.o", "secret", "victim"])
        self.assertEqual((self.outside / "secret").read_text(), "secret\n")
        self.assertEqual(self.game.read("scratch/mine"), "mine")

    def test_what_leads_out_is_neither_loaded_nor_read(self):
        self.assertIn("Illegal path name.", self.user.run('load("/code");'))
        self.assertIn("Illegal path name.", self.user.run('clone_object("/code");'))
        self.assertIn("Error in loading object", self.user.run('load("/uses_header");'))
        self.assertIn("uses_header.c: Cannot #include /header.h line 1", self.game.output())
        self.assertEqual(self.user.value('restore_object("/thief")'), "0")
        listing = self.user.value('get_dir("/", 3)')
        self.assertRegex(listing, r'"secret",\s*-1,')
        self.assertRegex(listing, r'"code.c",\s*-1,')

    def test_temporary_files_are_made_afresh(self):
        self.user.run('save_object("/scratch/keeper");')
        self.assertEqual((self.outside / "victim").read_text(), "victim")
        self.assertFalse((self.game.mudlib / "scratch/keeper.tmp").exists())
        self.assertTrue(self.game.read("scratch/keeper.o").startswith("#0:0\n"))
        self.user.command("dumpallobj")
        self.assertEqual((self.outside / "OBJ_DUMP").read_text(), "old")

    def test_links_within_the_world_are_followed(self):
        self.assertEqual(self.user.value('read_file("/scratch/inside/inner")'), '"inner\n"')
        self.assertEqual(self.user.value('file_size("/scratch/inside")'), "-2")
        editor = Editor(self.game, self.user, name="scratch/inside/inner")
        self.assertEqual(editor.type("a", "more", ".", "w"), '"scratch/inside/inner" 2 lines 11 bytes\n')
        self.assertEqual(self.game.read("room/inner"), "inner\nmore\n")
        self.assertIn("Illegal path: ", editor.type("w /out/secret", "r /secret", "Q"))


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
            self.assertEqual(user.value('write_file("/nearly", "abc")'), "Failed to write to file. Disk could be full.\n0")
            self.assertEqual(game.read("nearly"), "x" * (DISK_SIZE - 2))
            self.assertEqual(user.run('a = "x"; for (i = 0; i < 15; i++) a += a; write(write_file("/scratch/new", a));'), "Failed to write to file. Disk could be full.\n0")
            self.assertFalse((game.mudlib / "scratch/new").exists())
            self.assertEqual(user.value('write_bytes("/nearly", -1, "abcd")'), "0")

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


class RealFullDisk(unittest.TestCase):
    """A small file system of its own in the mudlib, filled to the last byte."""

    def setUp(self):
        keeper = KEEPER.replace("/scratch/keeper", "/disk/keeper")
        self.game = self.enterContext(Game({"keeper.c": keeper, "disk/log": "start\n"}))
        self.disk = self.enterContext(mounted(self.game.mudlib / "disk", "-t", "tmpfs", "-o", "size=256k", "tmpfs"))
        (self.disk / "log").write_text("start\n")
        self.user = self.game.connect()
        self.assertEqual(self.user.run('"/keeper"->save(10);'), "")
        descriptor = os.open(self.disk / "filler", os.O_WRONLY | os.O_CREAT)
        with self.assertRaises(OSError):
            while True:
                os.write(descriptor, b"x" * 4096)
        os.close(descriptor)

    def test_what_was_there_stays_as_it_was(self):
        write = 'a = "x"; for (i = 0; i < 13; i++) a += a; write(write_file("%s", a));'
        self.assertEqual(self.user.run(write % "/disk/log"), "Failed to write to file. Disk could be full.\n0")
        self.assertEqual(self.user.run(write % "/disk/new"), "Failed to write to file. Disk could be full.\n0")
        self.assertEqual(self.user.run('"/keeper"->save(1000);'), "Failed to save to file. Disk could be full.\n")
        self.assertEqual(self.user.value('"/keeper"->restored_size()'), "10")

        editor = Editor(self.game, self.user, name="disk/log")
        editor.type(*["a", "x" * 2000, "."], *["1,$t$"] * 7)
        for command in ["w", "W", "w disk/new"]:
            self.assertTrue(editor.type(command).endswith("file write error\n" + FAILED))
        self.assertEqual(editor.type("Q"), "Exit from ed.\n")
        self.assertEqual(sorted(os.listdir(self.disk)), ["filler", "keeper.o", "log"])
        self.assertEqual(self.game.read("disk/log"), "start\n")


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
        files = {"fits": "new", "too_big": "x" * (DISK_SIZE + 1), "other/.keep": ""}
        with Game(files, preexec_fn=small_disk) as game, mounted(game.mudlib / "other", "-t", "tmpfs", "tmpfs") as other:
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
