"""The command line, the questions of the start-up, and the ways in which it ends early."""
import os
import subprocess
import tempfile
import unittest

from game import Game, compat_mode, driver_path

MASTER_FILE = "obj/master" if compat_mode() else "secure/master"

# Without a command giver, what is written goes to the standard output.
MASTER_FUNCTIONS = {
    "get_root_uid": '() { return "root"; }',
    "get_bb_uid": '() { return "backbone"; }',
    "creator_file": '(name) { return ({ "root", "root" }); }',
    "define_include_dirs": '() { return ({ "/include/%s" }); }',
    "flag": '(text) { if (text == "stop") shutdown(); else write("flag " + text + "\\n"); }',
    "epilog": "() { shutdown(); }",
}


def run(options=(), files=None, **functions):
    """Runs a game whose master has these functions, or lacks those that are None. Returns its status and output."""
    source = "".join(f"{name}{body}\n" for name, body in {**MASTER_FUNCTIONS, **functions}.items() if body)
    with Game({MASTER_FILE + ".c": source, **(files or {})}, options, lines=0) as game:
        return game.wait(), game.output()


class StartUp(unittest.TestCase):
    def assert_ends(self, result, status, *texts):
        """The texts must come in this order."""
        self.assertEqual(result[0], status, result[1])
        rest = result[1]
        for text in texts:
            self.assertIn(text, rest)
            rest = rest.partition(text)[2]

    def test_options_that_end_the_program(self):
        mode = "Compat" if compat_mode() else "Native"
        banner = f"\tMSDOS v0.5 Corvane 03.02@304 {mode} Driver\n\tCompiled by Brannowick, Sep 25 1994\n"
        version = "Version 03.02@304\nRelease date: Thu Sep 8 23:20:02 MET DST 1994\ncompiled Sep 25 1994\n"
        for options, status, text in [
            (["--version"], 0, version),
            (["-o"], 0, "-o is an obsolete flag. Use COMPAT_MODE in\nconfig.\n"),
            (["--versions"], 1, "Unknown flag: --versions\n"),
            (["-x"], 1, "Unknown flag: -x\n"),
            (["-"], 1, "Unknown flag: -\n"),
            (["%s%n"], 1, "Bad argument %s%n\n"),
            (["-D"], 1, "'-D' is not supported\n"),
            (["-m", "nowhere"], 1, "Bad mudlib directory: nowhere\n"),
            (["-M", "m" * 100], 1, f"Too long master name '{'m' * 100}'\n"),
            (["--max_malloced", "0"], 1, "0 max_malloced\n"),
            (["--max_malloced"], 1, "0 max_malloced\n"),
            (["-fstop", "-x"], 0, "Shutdown by master object.\n"),
        ]:
            with self.subTest(options):
                self.assert_ends(run(options), status, banner, text)

    @unittest.skipIf(os.path.isdir("/orvex/mudlib"), "this machine has the default mudlib")
    def test_without_options_the_default_mudlib_is_wanted(self):
        result = subprocess.run([driver_path()], stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        self.assert_ends((result.returncode, result.stderr), 1, "Driver\n", "Bad mudlib directory: /orvex/mudlib\n")

    def test_a_macro_that_clashes_ends_the_start_with_its_message(self):
        for options, name in [(["-DMSDOS=1"], "MSDOS"), (["-DX=1", "-DX=2"], "X"), (["-DX=1", "-DX=1"], None)]:
            with self.subTest(options), tempfile.TemporaryDirectory() as mudlib:
                command = [driver_path(), "-m", mudlib, *options]
                result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 1)
                if name:
                    self.assertTrue(result.stderr.endswith(f"1994\nRedefinition of #define {name}\n"), result.stderr)
                else:
                    self.assertIn("must be loadable", result.stderr)

    def test_a_long_option_is_refused_before_the_master_is_loaded_and_a_letter_after(self):
        hello = '(n) { write("inaugurated\\n"); }'
        self.assertNotIn("inaugurated", run(["--x"], inaugurate_master=hello)[1])
        status, output = run(["-x"], inaugurate_master=hello)
        self.assertEqual(status, 1)
        self.assertIn("inaugurated\n", output)
        self.assertIn("Unknown flag: -x\n", output)

    def test_options_that_change_settings(self):
        show = '(text) { write(text + " " + query_mud_port() + " " + (get_eval_cost() + 500) / 1000 + " " + WORD + "\\n"); }'
        self.assert_ends(run(["-fa", '-DWORD="plain"'], flag=show), 0, "a 7680 100 plain\n")
        options = ["4242", "--max_malloced", "0x2000000", "--gcollect_outfd", "1", "-E7000", "-N", "-ru1000", "-s-1"]
        self.assert_ends(run([*options, "-DWORD=5", "-fa", "-f"], flag=show), 0, "a 4242 7 5\n", " 4242 7 5\n")

    def test_a_runaway_flag_leaves_the_next_a_whole_budget(self):
        flag = '(text) { while (text == "spin"); write("left " + (get_eval_cost() + 500) / 1000 + "\\n"); }'
        self.assert_ends(run(["-fspin", "-fshow"], flag=flag), 0, "Too long evaluation.", "left 100\n")

    def test_another_master_and_the_compile_trace(self):
        other = f'#include "/{MASTER_FILE}.c"\ninaugurate_master(n) {{ write("other " + n + "\\n"); }}\n'
        result = run(["-M", "other", "-c", "-fx"], {"other.c": other}, flag='(text) { "/room/start"->x(); }')
        self.assert_ends(result, 0, " compiling room/start.c ... done\n")
        self.assertIn("other 0\n", result[1])

    def test_a_master_that_does_not_load(self):
        first_function = "reset" if compat_mode() else "create"
        for name, result in [
            ("missing", run(["-Mmissing"])),
            (MASTER_FILE, run(flag="( {")),
            (MASTER_FILE, run(**{first_function: '() { raise_error("no\\n"); }'})),
        ]:
            self.assert_ends(result, 1, f"The file {name} must be loadable.\n")
            self.assertIn("Anomaly in the fabric of world space.\n", result[1])
            self.assertNotIn("Failed to load master", result[1])

    def test_a_shutdown_while_the_simul_efuns_are_loaded(self):
        status, output = run(get_simul_efun="() { shutdown(); }")
        self.assertEqual(status, 1)
        self.assertNotIn("Setting up ipc.", output)

    def test_the_simul_efun_object_must_be_loaded_by_the_master(self):
        not_loaded = ("The simul_efun file nowhere was not loaded.\n"
                      "The function get_simul_efun in master.c must load it.\n")
        self.assert_ends(run(get_simul_efun='() { return "//nowhere"; }'), 1, not_loaded)
        for answer in ("0", "({})", "({ 7 })"):
            with self.subTest(answer):
                self.assert_ends(run(get_simul_efun=f"() {{ return {answer}; }}"), 0, "No simul_efun\n", "Setting up ipc.")

    def test_the_wizlist_file_is_read_up_to_a_bad_line(self):
        files = {"WIZLIST": "ann 12\nnil 0\nann 3\nbroken\nbob 7\n"}
        show = '() { mixed w; int i; for (w = wizlist_info(); i < sizeof(w); i++) write(w[i][0] + "=" + w[i][1] + "\\n"); shutdown(); }'
        status, output = run(files=files, epilog=show)
        self.assert_ends((status, output), 0, "Bad WIZLIST file.\n", "ann=15\n")
        self.assertNotRegex(output, "nil=|bob=")

    def test_the_preload_goes_on_after_an_error(self):
        announce = 'create() { write("made NAME\\n"); }\nreset(again) { if (!again) create(); }\n'
        files = {"a.c": announce.replace("NAME", "a"), "b.c": announce.replace("NAME", "b"), "bad.c": "{"}
        if compat_mode():
            files["room/init_file"] = "# c\n/a\n\nbad\nb.c\r\n"
            texts = ["Loading init file room/init_file\nPreloading: /a", "made a", "Preloading: bad", "Anomaly", "made b"]
            self.assert_ends(run(files=files), 0, *texts)
            self.assertNotIn("init file", run(["-e"], files)[1])
        else:
            epilog = '(n) { shutdown(); write("epilog " + n + "\\n"); return ({ "/a", 5, "bad", "b.c" }); }'
            result = run(["-e", "-e"], files, epilog=epilog, preload="(file) { file->x(); }")
            self.assert_ends(result, 0, "epilog 2\n", "made a", "Error in master_ob->preload()", "Anomaly", "made b")
            self.assertEqual(result[1].count("Anomaly"), 1)

    @unittest.skipIf(compat_mode(), "only native mode has user ids")
    def test_a_master_without_user_ids(self):
        self.assert_ends(run(get_root_uid=None), 1, f"get_root_uid() in {MASTER_FILE} does not work\n")
        self.assert_ends(run(get_bb_uid="() { return 1; }"), 1, f"get_bb_uid() in {MASTER_FILE} does not work\n")
