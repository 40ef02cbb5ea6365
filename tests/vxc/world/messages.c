#include <test.h>
#include <puppets.h>

object cave, ann, bob, cid;

// The cave is alive; Ann, the command giver, carries a parrot.
void set_scene() {
    cave = creature("cave");
    cid = creature("cid", cave);
    thing("rock", cave);
    bob = creature("bob", cave);
    ann = thing("ann", cave);
    creature("parrot", ann);
    ann->act(#'enable_commands);
}

void test_who_hears_say() {
    set_scene();
    ann->act(#'say, ({ "hi" }));
    expect(calls(), "cave.catch_tell(hi) bob.catch_tell(hi) cid.catch_tell(hi) parrot.catch_tell(hi)");
    ann->act(#'say, ({ "hi", bob }));
    expect(calls(), "cave.catch_tell(hi) ann.catch_tell(hi) cid.catch_tell(hi) parrot.catch_tell(hi)");
    ann->act(#'say, ({ "hi", ({ 0, cid, "stray", cave }) }));
    expect(calls(), "bob.catch_tell(hi) parrot.catch_tell(hi)");
    // What is not living speaks for the command giver.
    say(({ "wave" }), ({ 0, cave, cid }));
    expect(calls(), "bob.catch_msg(ann) parrot.catch_msg(ann)");
}

void test_who_hears_tell_room() {
    set_scene();
    tell_room(cave, "boom");
    expect(calls(), "ann.catch_tell(boom) bob.catch_tell(boom) cid.catch_tell(boom)");
    tell_room(file_name(cave), ({ "boom" }), ({ bob }));
    expect(calls(), "ann.catch_msg(ann) cid.catch_msg(ann)");
}

void test_a_listener_may_move_or_destruct_the_next() {
    set_scene();
    ann->on("catch_tell", moves(bob, thing("yard")));
    bob->on("catch_tell", destructs(cid));
    tell_room(cave, "boom");
    expect(calls(), "ann.catch_tell(boom) yard.init(bob) bob.catch_tell(boom)");
    ann->on("catch_tell", fails());
    expect_error(catch(bob->act(#'tell_room, ({ cave, "boom" }))), "on purpose");
}

// Everybody hears the same text, whatever a listener before them did with theirs.
void test_a_listener_changes_only_its_own_text() {
    object room, *listeners;
    int i;
    room = load_source("");
    listeners = allocate(3);
    for (i = 0; i < 3; i++) {
        listeners[i] = load_source("string heard; void catch_tell(string text) { heard = text; text[0] = 'X'; }\n"
                                   "string query_heard() { return heard; }\n"
                                   "void enter(object room) { enable_commands(); move_object(this_object(), room); }\n"
                                   "void speak(string text) { say(text); }\n");
        listeners[i]->enter(room);
    }
    tell_room(room, "boom " + sizeof(listeners));
    listeners[0]->speak("hush " + sizeof(listeners));
    expect(({ listeners[0]->query_heard(), listeners[1]->query_heard(), listeners[2]->query_heard() }),
           ({ "boom 3", "hush 3", "hush 3" }));
}

void test_write_and_tell_object_reach_catch_tell() {
    set_scene();
    tell_object(thing("rock"), "psst");
    expect(calls(), "rock.catch_tell(psst)");
    write("text");
    expect(calls(), "ann.catch_tell(text)");
    expect(catch(write(sprintf("%9500s", ""))), 0);
    expect_error(catch(write(sprintf("%9501s", ""))), "Too long string.");
}
