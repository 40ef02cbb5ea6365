"""Connected users: coming and going, snoop, exec, input_to and prompts, also under code that works against them."""
import re
import signal
import time
import unittest

from game import Game

ANN, BOB, CAT = "users()[0]", "users()[1]", "users()[2]"

# Lives on between commands, and does what a test's closure says whenever it is told something.
AGENT = """
closure action;
string heard = "";
set(closure c) { action = c; }
catch_tell(text) { heard += text; if (action) funcall(action, text); }
go(where) { move_object(this_object(), where); }
heard() { return heard; }
ask(flags) { return input_to("answer", flags, "extra", ({ this_player() })); }
answer(line, text, list) { write("got " + line + " " + text + " " + sizeof(list) + "\\n"); }
next_prompt() { set_prompt("plain> ", this_player()); return "once> "; }
fickle_prompt() { set_prompt(lambda(0, ({ #'next_prompt })), this_player()); }
"""

# A user object that sees its own output first, and passes the pieces of telnet commands on as they are.
FILTER = """
inherit "/obj/user";
string pieces = "";
catch_tell(text) {
    int i;
    if ((text[0] & 255) < 251)
        return write("<" + text + ">");
    for (i = 0; i < strlen(text); i++)
        pieces += (text[i] & 255) + " ";
    pieces += "| ";
    write(text);
}
take_pieces() { string taken; taken = pieces; pieces = ""; return taken; }
"""

ECHO_ON = "write(to_string(({ 255, 252, 1 })));"
WILL_ECHO, WONT_ECHO = "\xfb\x01", "\xfc\x01"


def hook(apply, parameters, body):
    """Statements that have the master answer `apply` with a lambda."""
    return f'__MASTER_OBJECT__->set_hook("{apply}", lambda(({{ {parameters} }}), {body}));'


class ConnectionTest(unittest.TestCase):
    def start(self, users):
        self.game = self.enterContext(Game({"agent.c": AGENT, "filter.c": FILTER}, lines=3))
        connected = [self.game.connect(number) for number in range(1, users + 1)]
        for line in connected:
            line.command("ping settled")
        return connected

    def assert_no_garbage(self, line):
        self.assertEqual(self.game.collect_garbage(line), "")


class Meeting(ConnectionTest):
    def test_two_users_talk_hand_over_a_thing_and_part(self):
        ann, bob = self.start(2)
        ann.run('say("Hello.\\n"); clone_object("/agent")->go(this_player());')
        bob.expect("Hello.\n")
        ann.run(f"first_inventory(this_player())->go({BOB});")
        self.assertIn("agent#", bob.value("file_name(first_inventory(this_player()))"))
        ann.run(f'tell_object({BOB}, "Bye.\\n"); remove_interactive({BOB});')
        bob.expect("Bye.\nClosing down.\n")
        self.assertEqual(ann.value("sizeof(users())"), "1")
        self.game.connect(2)
        self.assert_no_garbage(ann)

    def test_users_take_turns(self):
        ann, bob, cat = self.start(3)
        cat.run(f'a = load("/agent"); snoop(a, {ANN}); snoop(a, {BOB});')
        self.game.process.send_signal(signal.SIGSTOP)
        ann.send("ping a\n" * 20 + "ping done")
        bob.send("ping b\n" * 20 + "ping done")
        # The kernel hands written bytes on to the terminals' readers in a worker of its own, which may lag behind.
        time.sleep(0.5)
        self.game.process.send_signal(signal.SIGCONT)
        ann.expect("pong done\n")
        bob.expect("pong done\n")
        order = "".join(re.findall(r"% ping ([ab])\n", cat.run('write("/agent"->heard());')))
        self.assertIn("ab" * 10, order)

    def test_a_long_message_arrives_whole(self):
        (ann,) = self.start(1)
        text = ann.run('a = "123456789\\n"; for (i = 0; i < 12; i++) a += a; tell_object(this_player(), a);')
        self.assertEqual(text, "123456789\n" * 4096)

    def test_shutdown_reaches_every_line(self):
        ann, bob = self.start(2)
        ann.send("shutdown")
        bob.expect("shutting down immediately.\nClosing down.\n")
        self.assertEqual(self.game.wait(), 0)


class Snooping(ConnectionTest):
    def test_a_snooper_sees_all_but_hidden_input(self):
        ann, bob = self.start(2)
        self.assertEqual(ann.value(f"snoop({ANN}, {BOB})"), "1")
        bob.send('ping x\nrun "/agent"->ask(1);\nsesame')
        # Each telnet command comes as two messages, and the copy of the second is no command, but text. The lone
        # percent sign is the copy of the empty prompt.
        seen = ann.expect(" extra 1\n%")
        self.assertEqual(seen, f'% ping x\n%pong x\n%% run "/agent"->ask(1);\n%{WILL_ECHO}%{WONT_ECHO}%got sesame')
        self.assertEqual(ann.value(f"query_snoop({BOB}) == {ANN}"), "1")
        ann.run(f"snoop({ANN});")
        self.assertEqual(ann.value(f"query_snoop({BOB})"), "0")

    def test_a_snooping_object_hears_the_echo_switch_as_it_is_sent(self):
        ann, bob = self.start(2)
        ann.run(f'snoop(load("/agent"), {BOB});')
        bob.command('run "/agent"->ask(1);\nsesame')
        # Shown on a line, the copies would be taken for commands.
        for verb, after in ((251, ""), (252, "%got sesame")):
            copy = f'"%" + to_string(({{ 255 }})) + "%" + to_string(({{ {verb}, 1 }})) + "{after}"'
            self.assertEqual(ann.value(f'strstr("/agent"->heard(), {copy}) >= 0'), "1")

    def test_loops_are_refused_and_links_replaced(self):
        ann, _, _ = self.start(3)
        links = f"snoop({BOB}, {CAT}), snoop({CAT}, {BOB}), snoop({BOB}, {BOB}), snoop({ANN}, {CAT}), snoop({CAT}, {BOB})"
        self.assertEqual(ann.run(f'printf("%d %d %d %d %d", {links});'), "1 -1 -1 1 1")
        ann.run(hook("valid_snoop", "'a, 'b", "0"))
        self.assertEqual(ann.value(f"snoop({ANN})"), "0")

    def test_links_follow_exec_and_end_with_the_connection(self):
        ann, bob, cat = self.start(3)
        ann.run(f'snoop({BOB}, {CAT}); a = clone_object("/obj/user"); exec(a, {BOB});')
        cat.command("ping x")
        bob.expect("%pong x\n")
        ann.run(f"destruct({BOB});")
        bob.expect("Closing down.\n")
        self.assertEqual(cat.value("query_snoop(this_player())"), "0")
        self.assert_no_garbage(ann)

    def test_a_snooping_object_may_take_its_victims_connection(self):
        ann, bob = self.start(2)
        ann.run(f'a = load("/agent"); snoop(a, {BOB}); exec(a, {BOB}); tell_object(a, "mirror\\n");')
        self.assertIn("mirror", ann.value('"/agent"->heard()'))
        self.assert_no_garbage(ann)
        ann.run('destruct(find_object("/agent"));')
        bob.expect("Closing down.\n")
        self.assert_no_garbage(ann)

    def test_a_snooping_object_may_destruct_its_victim(self):
        ann, bob = self.start(2)
        ann.run(f"a = load(\"/agent\"); a->set(lambda(0, ({{ #'destruct, {BOB} }}))); snoop(a, {BOB});")
        bob.send("ping x")
        self.assertEqual(bob.expect("Closing down.\n"), "")
        self.assert_no_garbage(ann)


class Dialogue(ConnectionTest):
    def test_input_to_takes_one_line_and_survives_a_collection(self):
        ann, bob = self.start(2)
        ann.send('run write("/agent"->ask(0) + " " + "/agent"->ask(1) + "\\n");\n!ping aside')
        ann.expect("1 0\npong aside\n")
        self.assert_no_garbage(bob)
        self.assertEqual(ann.command("hello"), "got hello extra 1\n")

    def test_the_line_of_a_destructed_asker_is_a_command(self):
        ann, bob = self.start(2)
        ann.send('run "/agent"->ask(0); destruct(find_object("/agent")); write("asked\\n");')
        ann.expect("asked\n")
        self.assert_no_garbage(bob)
        self.assertEqual(ann.command("ping x"), "pong x\n")

    def test_a_prompt_closure_may_replace_itself(self):
        (ann,) = self.start(1)
        self.assertEqual(ann.run('"/agent"->fickle_prompt();'), "once> ")
        ann.expect("plain> ")
        self.assert_no_garbage(ann)

    def test_catch_tell_sees_the_echo_switch(self):
        ann, bob = self.start(2)
        ann.run(hook("connect", "", "({ #'clone_object, \"/filter\" })"))
        cat = self.game.connect(3)
        bob.run(f'tell_object({CAT}, "hi");')
        cat.expect("<hi>")
        cat.run(ECHO_ON)
        bob.run(f"{CAT}->take_pieces();")
        cat.send('run "/agent"->ask(1);\nx\nrun "/agent"->ask(1);\nsesame')
        cat.expect("got x")
        self.assertNotIn("sesame", cat.expect("got sesame"))
        switch = "255 | 251 1 | 255 | 252 1 | "
        self.assertEqual(bob.value(f"{CAT}->take_pieces()"), f'"{switch * 2}"')

    def test_calls_to_add_message_count_the_echo_switch_and_the_last_words(self):
        ann, bob = self.start(2)

        def calls(commands):
            text = ann.command(f"status tables\n{commands}\nstatus tables")
            first, last = map(int, re.findall(r"Calls to add_message: (\d+)", text))
            return last - first

        self.assertEqual(calls('run "/agent"->ask(1);\nhello') - calls('run "/agent"->ask(0);\nhello'), 4)
        self.assertEqual(calls(f"run destruct({BOB});") - calls("run 0;"), 1)
        bob.expect("Closing down.\n")


class HostileMaster(ConnectionTest):
    def test_connect_must_name_a_free_living_object(self):
        (ann,) = self.start(1)
        master = "({ #'find_object, __MASTER_OBJECT__ })"
        destructed = "({ #',, ({ #'=, 'ob, ({ #'clone_object, \"/agent\" }) }), ({ #'destruct, 'ob }), 'ob })"
        for answer in ("0", ANN, master, destructed, "({ #'raise_error, \"no\\n\" })"):
            with self.subTest(answer):
                ann.run(hook("connect", "", answer))
                self.game.lines[2].send("")
                self.game.lines[2].expect("Closing down.\n")
                self.assertEqual(ann.value("sizeof(users())"), "1")
        self.assert_no_garbage(ann)

    def test_disconnect_may_do_anything_to_the_user(self):
        (ann,) = self.start(1)
        for deed in (
            "({ #'destruct, 'ob })",
            "({ #'remove_interactive, 'ob })",
            "({ #'exec, ({ #'clone_object, \"/agent\" }), 'ob })",
            "({ #'snoop, 'ob, " + ANN + " })",
            "({ #'raise_error, \"no\\n\" })",
        ):
            with self.subTest(deed):
                bob = self.game.connect(2)
                bob.command("ping settled")
                ann.run(hook("disconnect", "'ob", deed) + f"remove_interactive({BOB});")
                bob.expect("Closing down.\n")
                self.assertEqual(ann.value("sizeof(users())"), "1")
                ann.run("__MASTER_OBJECT__->clear_hooks();")
        self.assert_no_garbage(ann)

    def test_valid_exec_may_destruct_either_party(self):
        ann, bob = self.start(2)
        for party in ("'to", "'from"):
            ann.run(hook("valid_exec", "'program, 'to, 'from", f"({{ #',, ({{ #'destruct, {party} }}), 1 }})"))
            self.assertEqual(ann.value(f'exec(clone_object("/agent"), {BOB})'), "0")
        bob.expect("Closing down.\n")
        self.assert_no_garbage(ann)

    def test_exec_trades_places_with_a_closing_connection(self):
        ann, bob, cat = self.start(3)
        self.assertIn("Bad argument1 to exec()", ann.run(f"exec({BOB}, {CAT});"))
        name = bob.value("file_name(this_player())")
        ann.run(f"remove_interactive({BOB}); exec({BOB}, {CAT});")
        bob.expect("Closing down.\n")
        self.assertEqual(cat.value("file_name(this_player())"), name)
        self.assert_no_garbage(ann)
