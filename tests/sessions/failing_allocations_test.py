"""Lets each allocation of a piece of work fail in turn. That may raise errors, but never crashes or leaks.

What a shortage at system privilege does is in memory_test.py.
"""
import itertools
import re
import unittest
from collections import Counter

from game import GARBAGE_REPORT, Game, driver_path

DRIVER = driver_path().with_name(driver_path().name + "-with-failing-allocator")

SHORTAGE = "Out of memory|ed: out of space|Error in loading object"

# See harness/failing_allocator.cpp for what random() means here.
SWEEP = r"""
mixed a, b;
string text = "one two three";
same(x) { return x; }
greater(x, y) { return x > y; }
fresh(name) { if (find_object(name)) destruct(find_object(name)); call_other(name, "?"); return find_object(name); }
work() { mixed c, d; %s }
int report(string error, int failed) { write(error || ""); return failed; }
int sweep(int lasting) {
    int n;
    do
        random(-lasting - ++n);
    while (report(catch(work()), random(0)));
    work();
    return n;
}
"""

FILES = {
    "base.c": 'int x = 1; string *names = ({ "a", "b" }); who() { return "base"; }\n'
    "enter(ob) { move_object(this_object(), ob); }\n",
    "heir.c": r"""
#include <test.h>
#define TWICE(x) ((x) + (x))
inherit "/base";
float ratio = 1.5;
kind(s) { switch (s) { case "one": return #'who; case "two": return 'two; } return TWICE("a" "b") + ::who(); }
replace() { replace_program("base"); }
wear(ob) { shadow(ob, 1); }
""",
    "faulty.c": 'inherit "/base"; f() { return "a" + unknown + ; }\n',
}

WORK = {
    "strings": 'c = text + 1 + 2.5; c += text; c[0..2] = "longer"; c[1] = 65; a = c[3..]; b = capitalize(lower_case(c));',
    "splitting": 'a = implode(explode(text, " "), "-"); sscanf(text, "%s two %s", c, d); b = to_string(to_array(text));',
    "arrays": "c = ({ text + 1, ({ 1 }) }); c += c; c[0..1] = ({ text + 2 }); a = (c - ({ 1 })) & c; b = c[1..];",
    "changed in place": """a = ({ text + 1 }); c = ({ text + 2 }); catch(a += c); b = ({ ({ text + 3 }), 4 });
                           catch(b[0] += b); d = ([ text + 4: text + 5 ]); catch(d += ([ 1: text + 6 ]));
                           catch(d -= mkmapping(({ 1 })));
                           if (a[0] != text + 1 || b[0][0] != text + 3 || d[text + 4] != text + 5)
                               raise_error("an item was lost\\n");""",
    "callbacks": """c = map_array(explode(text, " "), "same", this_object()); a = filter_array(c, #'same, text + 1);
                    b = sort_array(c, #'greater); d = unique_array(({ this_object() }), "same");""",
    "alists": """c = order_alist(explode(text, " "), ({ 1, 2, text + 1 })); a = insert_alist(text + 2, text + 3, c);
                 b = intersect_alist(c[0], a[0]); d = transpose_array(c);""",
    "mappings": """c = ([ text + 1: text + 2, 1: 2 ]); c[text + 3] = ({ 1 }); c += ([ 2: text + 4 ]); a = c + c - mkmapping(({ 1 }));
                   b = mkmapping(m_indices(c), m_values(c)); m_delete(b, 1); d = copy_mapping(b);""",
    "mapping walks": """c = ([ text + 1: text + 2, 1: 2 ]); a = map_mapping(c, #'same); b = filter_mapping(c, #'same);
                        walk_mapping(c, #'same);""",
    "references": 'c = ({ text + 1, 2 }); d = ([]); same(&(c[0])); same(&(d[text + 1])); same(&(c[0..1])); same(&(text[1]));',
    "closures": """c = lambda(({ 'x }), ({ #'?, 'x, ({ #'+, 'x, text + 1 }), ({ #'same, '({ 1 }) }) })); a = funcall(c, "x");
                   b = apply(bind_lambda(unbound_lambda(0, text + 2)), ({})); d = symbol_function("same", this_object());
                   d = quote(text + 3);""",
    "formatting": 'a = sprintf("%O %-=8s %#20s", ({ text, ([ 1: 2.5 ]), #\'same }), text, "a\\nb"); b = ctime(0);',
    "patterns": 'a = regexp(explode(text, " "), "t.*"); b = regexplode(text, " +"); c = process_string("@@same|x@@");',
    "loading": 'c = fresh("/heir"); a = c->kind("one"); b = functionlist(c); d = inherit_list(c); destruct(load("/base"));',
    "compile errors": 'catch(fresh("/faulty"));',
    "objects": """c = clone_object("/heir"); d = clone_object("/base"); d->enter(this_object()); c->wear(d);
                  a = deep_inventory(this_object()); b = file_name(d); c->replace(); destruct(d);""",
    "swapping": 'c = load("/heir"); swap(c); a = c->kind("other");',
    "timers": 'remove_call_out("same"); call_out("same", 1000, text + 1, 2); a = call_out_info(); b = wizlist_info();',
    "delayed closures": "call_out(#'same, 1000, text + 1, 2);",
    "commands": """set_living_name(text + 1); notify_fail(text + 2); move_object(this_object(), environment(this_player()));
                   add_action("same", text + 3); a = query_actions(this_player(), -1);""",
    "files": """write_file("/scratch/f", text); a = read_file("/scratch/f"); b = get_dir("/", 7); rm("/scratch/f");""",
    "saving": """c = ({ text + 1 }); a = ([ text + 2: c, c: 1.5 ]); b = ({ a, "x" });
                 save_object("/scratch/state"); restore_object("/scratch/state");""",
    "restoring cycles": r"""rm("/scratch/cycles.o");
                           write_file("/scratch/cycles.o", "#0:0\nunknown <1>=({<1>,\"x\",<2>=([<2>:<1>,\"y\":({<2>,}),]),})\n"
                                                           "unknown <3>=({<3>,<1>,})\na ({\"z\",})\n");
                           restore_object("/scratch/cycles");""",
}

# One run through most of the driver, by commands, since a real shortage ends every catch.
SCENARIO = r"""
mixed state;
static int failed;
int work(string n) {
    object heir;
    mixed *shared;
    random(-2000000 - to_int(n));
    heir = clone_object("/heir");
    shared = ({ funcall(heir->kind("one")), funcall(lambda(({ 'x }), ({ #'+, 'x, "!" })), heir->kind("other")) });
    state = ([ "shared": ({ shared, shared, 1.5 }) ]);
    save_object("/scratch/state");
    state = 0;
    restore_object("/scratch/state");
    printf("%-=12s|%O\n", implode(state["shared"][1], " and "), state["shared"][2]);
    ed("/scratch/text");
    return 1;
}
int stop() { failed |= random(0); return 1; }
int clean() {
    object ob;
    write(failed ? "hit\n" : "missed\n");
    failed = state = 0;
    if (ob = find_object("/heir")) destruct(ob);
    if (ob = find_object("/base")) destruct(ob);
    rm("/scratch/state.o");
    return 1;
}
void init() { add_action("work", "work"); add_action("stop", "stop"); add_action("clean", "clean"); }
void start() { move_object(this_object(), "/room/start"); }
"""

# Any one command may be the one that fails, hence the repetitions.
EDITING = ["a", "a new line", ".", "1,$s/old/older/g", "1t$", "g/l.*e/p", "w /scratch/copy", "!stop", "!stop", ".", "Q", "!clean"]


class FailingAllocations(unittest.TestCase):
    def test_every_allocation_of_every_kind_of_work(self):
        for name, work in WORK.items():
            files = {**FILES, "sweep.c": SWEEP % work}
            with self.subTest(name), Game(files, ["-E100000000"], driver=DRIVER) as game:
                user = game.connect()
                for lasting in (0, 1000000):
                    answer = user.run(f'a = "/sweep"->sweep({lasting}); write("\\nswept " + a);')
                    self.assertNotRegex(answer, f"\\*(?!{SHORTAGE}|No function 'creator_file')")
                    self.assertRegex(answer, r"swept (?!1$)\d+$")
                    self.assertEqual(ascii(game.collect_garbage(user)[-1000:]), "''")

    def run_scenario(self, game, user, n):
        """Returns what the user saw, and what was logged."""
        seen = len(game.read("debug.log"))
        said = user.command("\n".join([f"work {n}", *EDITING]))
        return said, game.read("debug.log")[seen:]

    def test_a_real_shortage_at_every_allocation_of_a_session(self):
        with Game({**FILES, "scenario.c": SCENARIO, "scratch/text": "the old line\n"}, driver=DRIVER) as game:
            user = game.connect()
            user.run('"/scenario"->start();')
            success, _ = self.run_scenario(game, user, 0)
            self.assertRegex(success, r"(?s)base and.*1\.5\nababbase!.*older line\na new line\nthe older line\n.*3 lines")

            endings = Counter()
            for n in itertools.count(1):
                said, logged = self.run_scenario(game, user, n)
                if said == success:
                    break
                error = re.search(SHORTAGE, said + logged)
                self.assertTrue(error or said.replace("hit", "missed") == success, f"allocation {n}:\n{said}\n{logged}")
                endings[error[0] if error else "success"] += 1
            print("how the runs ended:", dict(endings))
            self.assertGreater(endings["Out of memory"], 20)
            self.assertNotRegex(game.output(), GARBAGE_REPORT)
