"""What %O makes of values that the collection between two VXC tests would have cleaned."""
import unittest

from game import Game

HOLDER = """
mixed *held;
void hold_a_doomed_object() { held = ({ this_object(), load_source("int unused;") }); destruct(held[1]); }
string drop_it(object ob) { held[1] = 0; return "named"; }
void print() { set_hook("object_name", #'drop_it); printf("%O\\n", held); }
"""


class ValuePrinter(unittest.TestCase):
    def test_the_master_may_drop_the_last_reference_to_an_object_that_is_yet_to_be_printed(self):
        with Game(files={"holder.c": HOLDER}) as game:
            user = game.connect()
            user.run('"holder"->hold_a_doomed_object();')
            self.assertIn('holder ("named"),\n  0\n})', user.run('"holder"->print();'))
