"""Collections in a busy world, and a world that runs out of memory."""
import re
import resource
import unittest

from game import Game, driver_path

BUSY_WORLD = {
    "base.c": 'who() { return "base"; }\n',
    "heir.c": 'inherit "/base";\nmixed extra = ({ 1 });\nreplace() { replace_program("base"); }\n',
    "sleeper.c": 'inherit "/base";\nmixed held = ({ 1.5, "text" });\nheld() { return held[0]; }\n',
    "mask.c": 'wear(ob) { shadow(ob, 1); }\nwho() { return "mask"; }\n',
    "busy.c": r"""
mixed *held;
void tell(mixed *words) { write(words[0] + "\n"); }
void hear(string line, mixed *words) { write(words[0] + " " + line + "\n"); }
void ask() { input_to("hear", 0, ({ "heard" })); }
int wave() { write("waved\n"); return 1; }
void init() { add_action("wave", "wave"); }
void heart_beat() {}
void start() {
    object doomed, masked;
    doomed = clone_object("/busy");
    masked = clone_object("/base");
    clone_object("/mask")->wear(masked);
    held = ({ masked, doomed, ([ doomed: 1 ]), symbol_function("wave", doomed), lambda(({ 'x }), ({ #'+, 'x, "!" })) });
    call_out("tell", 1000, ({ "never", doomed }));
    call_out(#'tell, 1000, ({ "nor this", doomed }));
    doomed->wait();
    destruct(doomed);
    set_heart_beat(1);
    enable_commands();
    set_living_name("busy");
    move_object(this_object(), "/room/start");
    swap(load("/sleeper"));
}
void wait() { call_out("tell", 1000, ({ this_object() })); }
string report() { return funcall(held[4], held[0]->who() + " " + "/heir"->who() + " " + "/sleeper"->held()); }
""",
}

HOG = r"""
mixed hoard;
string log = "";
mapping keyed(int unused, object key) { return ([ key: 1 ]); }
void eat() { while (1) hoard = ({ hoard, allocate(1000) }); }
void waste() { mixed *cycle; while (1) { cycle = allocate(1000); cycle[0] = cycle; } }
void hoard_keys() { hoard = ({ hoard, map_array(allocate(3000), #'keyed, load("/obj/puppet")) }); }
void kill_keys_and_eat() { destruct(find_object("/obj/puppet")); eat(); }
void diet() { hoard = 0; }
void note_quota() { log += "quota "; }
void make_master_greedy() { set_hook("quota_demon", #'eat); }
void swap_and_eat(string name) { swap(find_object(name)); eat(); }
void make_master_fatal() { set_hook("creator_file", #'swap_and_eat); }
void note_shutdown(int minutes) { log += "shutdown " + minutes + " "; }
string take_log() { string text; text = log; log = ""; return text; }

// Commands of its own, since nothing can be compiled while it holds all memory.
int obey(string name) { write(call_other(this_object(), name) || ""); return 1; }
void init() { add_action("obey", "hog"); }
void start() {
    set_hook("quota_demon", #'note_quota);
    set_hook("slow_shut_down", #'note_shutdown);
    move_object(this_object(), "/room/start");
}
"""

BIG = "f(x) {" + "x += 100000;\n" * 40000 + "}\n"


def spent(reserve):
    return f"Temporary out of MEMORY. Freeing {reserve} reserve.\n"


class Collection(unittest.TestCase):
    def test_a_busy_world_has_no_garbage_and_plays_on(self):
        with Game(BUSY_WORLD, lines=3) as game:
            ann, bob, eve = (game.connect(number) for number in (1, 2, 3))
            self.assertEqual(ann.run('set_prompt(lambda(0, ""), this_player()); "/busy"->start();'), "")
            bob.send('run "/busy"->ask(); write("asked\\n");')
            bob.expect("asked\n")
            eve.send('run ed("/base.c"); write("editing\\n");')
            eve.expect("editing\n")

            ann.run('"/heir"->replace(); garbage_collection();')
            for _ in range(2):
                game.collect_garbage(ann)
            self.assertNotRegex(game.output(), "blocks freed|left unreferenced")

            bob.send("hello")
            bob.expect("heard hello\n")
            eve.send("1p")
            eve.expect('return "base";')
            self.assertIn("waved\n", ann.command("wave"))
            self.assertIn("mask base 1.5!", ann.value('find_living("busy")->report()'))
            self.assertEqual(game.collect_garbage(ann), "")


class Exhaustion(unittest.TestCase):
    def setUp(self):
        # The contents of the freed blocks would only flood the output.
        self.game = self.enterContext(Game({"hog.c": HOG, "big.c": BIG}, ["--max_malloced", "4000000", "--gcollect_outfd", "99"]))
        self.user = self.game.connect()
        self.user.run('"/hog"->start();')

    def run_out_of_memory(self, how):
        seen = len(self.game.read("debug.log"))
        # The master is not told while memory is short, so the driver tells the user.
        self.assertEqual(self.user.command("hog " + how), "Out of memory. Your command could not be finished.\n")
        self.assertIn("Out of memory\n", self.game.read("debug.log")[seen:])

    def test_a_collection_makes_room_and_refills_the_reserve(self):
        for shortage in (1, 2):
            self.run_out_of_memory("waste")
            self.assertEqual(self.game.output().count(spent("user")), shortage)
        self.assertEqual(self.user.command("hog take_log"), "")
        self.assertEqual(self.user.value("sizeof(allocate(3000))"), "3000")

    def test_the_master_hears_of_memory_that_is_really_in_use(self):
        self.run_out_of_memory("eat")
        self.assertEqual(self.user.command("hog take_log"), "quota shutdown 6 ")

        self.user.command("hog diet")
        self.user.command("collect")
        self.user.command("hog take_log")
        self.user.command("collect")
        self.assertEqual(self.user.command("hog take_log"), "")

        self.run_out_of_memory("waste")
        self.assertEqual(self.game.output().count(spent("user")), 2)
        self.assertNotIn(spent("system"), self.game.output())

    def test_only_the_master_spends_its_reserve(self):
        self.user.command("hog make_master_greedy")
        self.run_out_of_memory("eat")
        self.assertEqual(re.findall(r"Freeing (\w+) reserve", self.game.output()), ["user", "master"])
        self.assertEqual(self.user.command("hog take_log"), "shutdown 1 ")

    def test_a_collection_needs_no_room_for_swapped_programs(self):
        self.user.run('swap(load("/big"));')
        self.assertGreater((self.game.mudlib / "ORVEX.SWAP").stat().st_size, 200000)
        self.run_out_of_memory("eat")
        self.assertNotIn(spent("master"), self.game.output())

    def test_nor_for_deleting_destructed_keys(self):
        for _ in range(3):
            self.user.command("hog hoard_keys")
            self.user.command("collect")
        self.run_out_of_memory("kill_keys_and_eat")
        self.assertNotIn(spent("master"), self.game.output())

    def test_at_system_privilege_the_driver_ends_after_the_last_reserve(self):
        # An object that the master fails to vouch for must go, and that takes its program.
        self.user.send('run "/hog"->make_master_fatal(); load("/big");')
        self.assertEqual(self.game.wait(), 2)
        self.assertEqual(re.findall(r"Freeing (\w+) reserve", self.game.output()), ["user", "master", "system"])
        self.assertIn(spent("system") + "Totally out of MEMORY.\n", self.game.output())


def is_sanitized():
    return b"__asan_init" in driver_path().read_bytes()


@unittest.skipIf(is_sanitized(), "the sanitizers need more address space than such a limit leaves")
class AddressSpaceLimit(unittest.TestCase):
    """As `ulimit -v` and some containers set it."""

    LIMIT = 300 << 20

    def limit(self):
        resource.setrlimit(resource.RLIMIT_AS, (self.LIMIT, self.LIMIT))

    def test_the_heap_takes_what_the_settings_ask_and_the_game_plays_to_its_end(self):
        with Game({"hog.c": HOG}, ["--gcollect_outfd", "99"], preexec_fn=self.limit) as game:
            user = game.connect()
            user.run('"/hog"->start();')
            user.command("hog eat")
            self.assertIn("Out of memory\n", game.read("debug.log"))
            user.command("hog diet")
            self.assertEqual(user.value("sizeof(allocate(3000))"), "3000")

    def test_a_heap_beyond_the_limit_is_refused_at_once(self):
        for asked, reserved in ("400000000", 400000000), ("0x7fffffff", 1 << 30):
            with self.subTest(asked), Game(options=["--max_malloced", asked], lines=0, preexec_fn=self.limit) as game:
                self.assertEqual(game.wait(), 1)
                self.assertIn(f"Cannot reserve the {reserved} bytes of --max_malloced: ", game.output())
