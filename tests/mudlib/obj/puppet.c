// A thing, a room or a creature that does as a test tells it, and reports every call it gets. See puppets.h.

string name;
object director;
mapping answers;

void set_up(string new_name) {
    name = new_name;
    answers = ([]);
    director = previous_object();
}

string query_real_name() { return name; }

// From now on `function` answers with this value, or with what this closure makes of its argument.
object on(string function, mixed answer) {
    answers[function] = answer;
    return this_object();
}

// Calls an efun as this object.
mixed act(closure efun, mixed *arguments) { return apply(bind_lambda(efun), arguments || ({})); }

mixed move(mixed place) {
    move_object(this_object(), place);
    return this_object();
}

static mixed called(string function, mixed argument) {
    director->note_call(name, function, argument);
    return closurep(answers[function]) ? funcall(answers[function], argument) : answers[function];
}

#define REPORTED(function, text) function(argument) { return called(text, argument); }

init() { return called("init", this_player()); }
id(text) { return called("id", text) || text == name; }
catch_msg(message, origin) { return called("catch_msg", origin); }
REPORTED(catch_tell, "catch_tell")
REPORTED(exit, "exit")
REPORTED(first, "first")
REPORTED(second, "second")
REPORTED(modify_command, "modify_command")

REPORTED(query_weight, "query_weight")
REPORTED(add_weight, "add_weight")
REPORTED(drop, "drop")
REPORTED(get, "get")
REPORTED(prevent_insert, "prevent_insert")
REPORTED(can_put_and_get, "can_put_and_get")

REPORTED(plural_id, "plural_id")
REPORTED(adjectiv_id, "adjectiv_id")
REPORTED(short, "short")
REPORTED(parse_command_id_list, "names")
REPORTED(parse_command_plural_id_list, "plurals")
REPORTED(parse_command_adjectiv_id_list, "adjectives")
