// say() and tell_room to a room of a hundred listeners, who count what they hear.

int heard;

void catch_tell(string text) { heard += strlen(text); }
int query_heard() { return heard; }

// enable_commands() makes the clone a living object, which is what lets catch_tell() receive the
// room's messages.
void enter(object room) {
    enable_commands();
    move_object(this_object(), room);
}

// The speaker must call say() itself, since the message goes to those around it and not to the
// speaker.
void speak(string text) { say(text); }

int run(int rounds) {
    object room, speaker, *listeners;
    int i, round, sum;
    room = clone_object(__FILE__);
    listeners = allocate(100);
    for (i = 0; i < 100; i++)
        (listeners[i] = clone_object(__FILE__))->enter(room);
    (speaker = clone_object(__FILE__))->enter(room);
    for (round = 0; round < rounds * 100; round++) {
        speaker->speak("The keeper says: round " + round + " begins.\n");
        tell_room(room, "A bell rings " + round % 7 + " times.\n");
    }
    for (i = 0; i < 100; i++) {
        sum = (sum + listeners[i]->query_heard() * (i + 1)) % 1000003;
        destruct(listeners[i]);
    }
    // The speaker has heard only the bells, 22 characters a round.
    sum += speaker->query_heard();
    destruct(speaker);
    // The room goes last, after those who stood in it.
    destruct(room);
    return sum;
}
