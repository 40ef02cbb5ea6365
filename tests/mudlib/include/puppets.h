// For tests of the world: makes puppets, and keeps a journal of the calls that they get.

string *journal = ({});

void note_call(string name, string function, mixed argument) {
    if (objectp(argument))
        argument = argument->query_real_name();
    journal += ({ name + "." + function + "(" + (argument || "") + ")" });
}

// The calls since the last time of asking, as in "hall.init(ann) ann.catch_tell(hello)".
string calls() {
    string text;
    text = implode(journal, " ");
    journal = ({});
    return text;
}

varargs object thing(string name, object place) {
    object ob;
    ob = clone_object("/obj/puppet");
    ob->set_up(name);
    if (place)
        ob->move(place);
    calls();
    return ob;
}

// It becomes the command giver.
varargs object creature(string name, object place) {
    object ob;
    ob = thing(name, place);
    ob->act(#'enable_commands);
    return ob;
}

// Answers for a puppet's on().
closure destructs(object victim) { return lambda(0, ({ #'destruct, victim })); }
closure moves(object ob, object place) { return lambda(0, ({ #',, ({ #'call_other, ob, "move", place }), 0 })); }
closure fails() { return lambda(0, ({ #'raise_error, "on purpose\n" })); }
