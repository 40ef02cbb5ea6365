"""What debug_info writes of an object and of its program."""
import re
import unittest

from game import Game

FLAGS = ["O_HEART_BEAT", "O_IS_WIZARD", "O_ENABLE_COMMANDS", "O_CLONE", "O_DESTRUCTED", "O_SWAPPED",
         "O_ONCE_INTERACTIVE", "O_APPROVED", "O_RESET_STATE", "O_WILL_CLEAN_UP"]


class DebugInfo(unittest.TestCase):
    def setUp(self):
        files = {"figures.c": 'inherit "/obj/counter"; int a, b; s() { return "x" + "yz"; } t() { return "q"; }'}
        self.game = self.enterContext(Game(files))
        self.user = self.game.connect()

    def test_an_object_shows_its_flags_its_fields_and_its_place_in_the_list(self):
        self.user.run('load("/figures");')
        output = self.user.run('debug_info(0, debug_info(2)); debug_info(0, find_object("/figures"));')
        head, second = ("O_HEART_BEAT" + part for part in output.split("O_HEART_BEAT")[1:])
        lines = head.splitlines()
        self.assertEqual(lines[:10], [f"{flag:<18}: FALSE" for flag in FLAGS])
        fields = [line.partition(":")[0] for line in lines[10:16]]
        self.assertEqual(fields, ["total light ", "next_reset  ", "time_of_ref ", "ref         ", "swap_num    ", "name        "])
        self.assertEqual(lines[16:], ["next_all    : OBJ(figures)", "This object is the head of the object list."])
        head_name = re.search(r"name        : '(.*)'", head)[1]
        self.assertTrue(second.endswith(f"Previous object in object list: OBJ({head_name})\nposition in object list:1\n"))
        last = self.user.run("a = debug_info(2); while (debug_info(2, a)) a = debug_info(2, a); debug_info(0, a);")
        self.assertIn("next_all    : OBJ(NULL)\nPrevious object in object list: OBJ(", last)

    def test_a_program_is_brought_back_to_be_measured(self):
        output = self.user.run('a = load("/figures"); swap(a); debug_info(1, a); debug_info(0, a);')
        figures = [
            "program ref's   1",
            "Name: 'figures.c'",
            "num func's:    3 (  18)",
            "num vars:      3 (  24)",
            "num strings:   3 (  12)",
            "num inherits   1 (   8)",
        ]
        lines = output.splitlines()
        self.assertEqual([line for line in lines[:8] if not line.startswith(("program size", "total size"))], figures)
        self.assertRegex(lines[2], r"^program size    +\d+$")
        self.assertRegex(lines[7], r"^total size      +\d+$")
        self.assertIn("O_SWAPPED         : FALSE\n", output)
