// What the target "patterns" calls.

// For sprintf: a number, a float, an array of further values, a mapping, an object, a closure or the text itself.
mixed value_of(string field) {
    if (field == "" + to_int(field))
        return to_int(field);
    switch (field[0]) {
    case '~':
        return to_float(field[1..]);
    case '{':
        return map_array(explode(field[1..], ",") || ({}), #'value_of);
    case '[':
        return ([ field: value_of(field[1..]) ]);
    case '@':
        return this_object();
    case '#':
        return #'value_of;
    }
    return field;
}

void scan(string text, string format) {
    mixed a, b, c;
    sscanf(text, format);
    sscanf(text, format, a, b, c);
}

void match(string text, string pattern) {
    regexp(({ text, 0, "" }), pattern);
    regexplode(text, pattern);
}

object thing(string name, string adjective, object place) {
    object ob;
    ob = clone_object("/fuzz/thing");
    ob->set_up(name, adjective, place);
    return ob;
}

void parse(string command, string pattern) {
    object hall;
    mixed a, b, c;
    hall = thing("hall", "great", 0);
    thing("apple", "green", thing("bag of gold", "very old", hall));
    thing("apple", "red", hall);
    thing("knife", "small", hall);
    thing("troll", "old", hall)->come_to_life();
    parse_command(command, hall, pattern, a, b, c);
    a = ({ "in front of", "over" });
    parse_command(command, all_inventory(hall) + ({ 0 }), pattern, a, b);
}

void try_pattern(string input) {
    string *fields;
    fields = (explode(input[1..], "\f") || ({})) + ({ "", "" });
    switch (input[0]) {
    case 'f':
        apply(#'sprintf, fields[0], map_array(fields[1..], #'value_of));
        break;
    case 's':
        scan(fields[1], fields[0]);
        break;
    case 'r':
        match(fields[1], fields[0]);
        break;
    case 'p':
        parse(fields[1], fields[0]);
        break;
    }
}
