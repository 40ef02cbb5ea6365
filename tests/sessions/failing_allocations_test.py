"""Lets each allocation of a piece of work fail in turn. That may raise errors, but never crashes or leaks."""
import unittest

from game import Game, driver_path

DRIVER = driver_path().with_name(driver_path().name + "-with-failing-allocator")

# See harness/failing_allocator.cpp for what random() means here.
SWEEP = r"""
mixed a, b;
string text = "one two three";
same(x) { return x; }
greater(x, y) { return x > y; }
fresh(name) { if (find_object(name)) destruct(find_object(name)); call_other(name, "?"); return find_object(name); }
work() { mixed c, d; %s }
int sweep(int lasting) {
    int n;
    do {
        random(-lasting - ++n);
        catch(work());
    } while (random(0));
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
}


@unittest.skipUnless(DRIVER.exists(), "only builds without link-time optimisation can fail allocations")
class FailingAllocations(unittest.TestCase):
    def test_every_allocation_of_every_kind_of_work(self):
        for name, work in WORK.items():
            files = {**FILES, "sweep.c": SWEEP % work}
            with self.subTest(name), Game(files, ["-E100000000"], driver=DRIVER) as game:
                user = game.connect()
                for lasting in (0, 1000000):
                    answer = user.run(f'a = "/sweep"->sweep({lasting}); write("\\nswept " + a);')
                    self.assertRegex(answer, r"swept (?!1$)\d+$")
                    self.assertEqual(ascii(game.collect_garbage(user)[-1000:]), "''")
