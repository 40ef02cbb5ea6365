"""Starting and leaving the editor, and all the ways in which its text could get lost."""
import os
import resource
import unittest

from editing import FAILED, Editor
from game import Game, mounted, wait_until

# Each function does something to the user from within whatever calls it, and then answers as told.
MEDDLER = """
mixed answer;
void hook(string name, string action, mixed result) {
    answer = result;
    set_hook(name, symbol_function(action, this_object()));
}
static mixed once() { __MASTER_OBJECT__->clear_hooks(); return answer; }
mixed destruct_user() {
    destruct(this_interactive());
    return once();
}
mixed edit_other() { once(); ed("/scratch/other"); return answer; }
void listen() { shadow(this_player(), 1); }
void catch_tell(string text) {
    if (text == "old\\n")
        destruct(this_interactive());
}
static void finished() { write("finished " + query_editing(this_player()) + "\\n"); }
static void again() { ed("/scratch/other", "again"); }
void edit(string exit_function) { ed("/scratch/text", exit_function); }
"""

SAVE_AS = 'set_hook("get_ed_buffer_save_file_name", lambda(({ \'name }), ({ #\'+, "%s", \'name })));'


class EditorSafety(unittest.TestCase):
    def setUp(self):
        files = {"meddler.c": MEDDLER, "scratch/text": "old\n", "scratch/other": "other\n"}
        self.game = self.enterContext(Game(files, lines=2, modems=[1]))
        self.user, self.watcher = self.game.connect(1), self.game.connect(2)

    def tearDown(self):
        self.assertEqual(self.game.collect_garbage(self.watcher), "")

    def edit(self, **how):
        return Editor(self.game, self.user, **how)

    def edit_and_change(self, **how):
        editor = self.edit(**how)
        editor.type("a", "new", ".")
        return editor

    def wait_for_user_to_go(self):
        wait_until(lambda: self.watcher.value("sizeof(users())") == "1", "the connection to end")

    def call_again(self):
        self.user.hang_up()
        self.wait_for_user_to_go()
        self.user.plug_in()
        self.game.connect(1)

    def test_files_and_names(self):
        editor = self.edit(name="scratch/fresh")
        self.assertEqual(editor.greeting, '"scratch/fresh" isn\'t readable.\n/scratch/fresh, 0 lines\n')
        self.assertEqual(editor.type("r scratch/text", "q", "1q", "e scratch/other"), "File has been changed.\n" * 3)
        self.assertEqual(editor.type("w", "W /scratch/other"), '"scratch/fresh" 1 lines 4 bytes\n"scratch/other" 1 lines 4 bytes\n')
        self.assertEqual(editor.type("e scratch/other", "f", "1,$p"), "scratch/other\nother\nold\n")
        self.assertEqual(editor.type("E scratch/none", "f", "$="), '"scratch/none" isn\'t readable.\n' + FAILED + "scratch/other\n2\n")
        self.assertIn("Illegal path", editor.type("w ../outside"))
        self.assertEqual(editor.type("f scratch/third", "x"), '"scratch/third" 2 lines 10 bytes\nExit from ed.\n')
        self.assertEqual(self.game.read("scratch/fresh"), "old\n")

    def test_what_is_no_file_to_read_is_named(self):
        os.mkfifo(self.game.mudlib / "scratch/pipe")
        (self.game.mudlib / "scratch/dir.c").mkdir()
        for name in ["scratch/pipe", "scratch/dir.c"]:
            with self.subTest(name):
                editor = self.edit(name=name)
                self.assertEqual(editor.greeting, f'"{name}" isn\'t readable.\n/{name}, 0 lines\n')
                self.assertEqual(editor.type("n", f"r {name}", "Q"), f'number ON, list ON\n"{name}"  isn\'t readable.\n' + FAILED + "Exit from ed.\n")

    def test_a_file_that_opens_but_cannot_be_read(self):
        self.game.write("scratch/faulty", "")
        self.enterContext(mounted(self.game.mudlib / "scratch/faulty", "--bind", "/sys/class/net/lo/speed"))
        self.assertEqual(self.edit().type("E scratch/faulty", "p"), '"scratch/faulty" isn\'t readable.\n' + FAILED + "old\n")

    def test_starting_and_the_exit_function(self):
        self.user.run('set_prompt("% ", this_player());')
        editor = self.edit(start='"meddler"->edit("finished");')
        self.assertIn("when already active", editor.type('!run ed("/scratch/other");'))
        self.assertIn("meddler", editor.type("!run write(file_name(query_editing(this_player())));"))
        self.assertEqual(editor.type("q"), "finished 0\n% ")

        editor = self.edit(start='"meddler"->edit("again");')
        self.assertEqual(editor.type("q", "p"), "/scratch/other, 1 lines\nother\n")
        editor.type('!run destruct(find_object("meddler"));', "!collect", "q")
        self.assertIn("ed: exit_ob destructed at eof.\n", self.game.read("debug.log"))

    def test_every_write_asks_the_master(self):
        editor = self.edit_and_change()
        self.watcher.run('set_hook("valid_write", lambda(({ \'path }), ({ #\'!=, \'path, "/scratch/text" })));')
        for command in ["w", "W", "x"]:
            self.assertTrue(editor.type(command).endswith(FAILED))
        self.assertEqual(editor.type("q"), "File has been changed.\n")
        self.assertEqual(self.game.read("scratch/text"), "old\n")

    def test_a_full_disk_costs_neither_the_text_nor_the_file(self):
        editor = self.edit_and_change()
        editor.type(*["1,$t$"] * 15)
        before = sorted(self.game.mudlib.glob("scratch/*"))
        unlimited = resource.RLIM_INFINITY
        resource.prlimit(self.game.process.pid, resource.RLIMIT_FSIZE, (100000, unlimited))
        for command in ["w", "W", "x"]:
            self.assertEqual(editor.type(command), '"scratch/text" file write error\n' + FAILED)
            self.assertEqual(self.game.read("scratch/text"), "old\n")
        self.assertEqual(editor.type("w scratch/new"), '"scratch/new" file write error\n' + FAILED)
        self.assertEqual(sorted(self.game.mudlib.glob("scratch/*")), before)
        self.assertEqual(editor.type("w scratch", "q"), '"scratch"  can\'t be opened for writing!\n' + FAILED + "File has been changed.\n")

        resource.prlimit(self.game.process.pid, resource.RLIMIT_FSIZE, (unlimited, unlimited))
        self.assertEqual(editor.saved_text(), "old\nnew\n" * 2**15)

    def test_a_hang_up_keeps_the_text(self):
        self.watcher.run('mkdir("/dead"); mkdir("/dead/scratch");' + SAVE_AS % "/dead/")
        self.edit(start='"meddler"->edit("again");').type("a", "unfinished")
        self.call_again()
        self.assertEqual(self.game.read("dead/scratch/text"), "old\nunfinished\n")

        (self.game.directory / "scratch").mkdir()
        self.watcher.run(SAVE_AS % "/../")
        self.edit_and_change()
        self.call_again()
        self.assertFalse((self.game.directory / "scratch/text").exists())

    def test_a_collection_while_editing(self):
        self.user.run("set_prompt(lambda(0, \"\"), this_player());")
        editor = self.edit(start='"meddler"->edit("finished");')
        editor.type("/o.d/", "a", "new")
        self.assertEqual(self.game.collect_garbage(self.watcher), "")
        self.assertEqual(editor.type(".", "//", "x"), 'old\n"scratch/text" 2 lines 8 bytes\nfinished 0\n')

    def test_the_master_destructs_the_user_in_the_middle_of_a_command(self):
        cases = {"valid_write": "x", "make_path_absolute": "w scratch/text", "valid_read": "E /scratch/other", "save_ed_setup": "set save"}
        for apply, command in cases.items():
            self.edit_and_change()
            self.watcher.run(f'"meddler"->hook("{apply}", "destruct_user", "/scratch/text");')
            self.user.send(command)
            self.user.expect("Closing down.")
            self.assertEqual(self.game.read("scratch/text"), "old\n")
            self.call_again()

    def test_the_user_is_destructed_by_what_a_command_prints(self):
        self.watcher.run('mkdir("/dead"); mkdir("/dead/scratch");' + SAVE_AS % "/dead/")
        self.edit_and_change().type('!run "meddler"->listen();')
        self.user.send("g/./s/$//p")
        self.assertNotIn("new", self.user.expect("Closing down."))
        self.assertEqual(self.game.read("dead/scratch/text"), "old\nnew\n")

    def test_running_out_of_memory(self):
        editor = self.edit(text="x" * 2000 + "\n")
        answer = editor.type(*["1,$t$"] * 14, "g/^/1,$t$", "2,$d", "Q")
        self.assertEqual(answer, "Out of memory: text may have been lost.\nExit from ed.\n")

    def test_the_master_meddles_while_the_editor_starts(self):
        start = '"meddler"->hook("%s", "%s", 1); ed("/scratch/text");'
        editor = self.edit(start=start % ("valid_read", "edit_other"))
        self.assertEqual(editor.type("p", "q"), "other\nExit from ed.\n")
        self.user.send("run " + start % ("retrieve_ed_setup", "destruct_user"))
        self.wait_for_user_to_go()
