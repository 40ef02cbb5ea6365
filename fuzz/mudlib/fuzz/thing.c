// Something for either parse_command to find.

string name, adjective;

void set_up(string new_name, string new_adjective, object place) {
    name = new_name;
    adjective = new_adjective;
    // The hall comes with 0 and stays outside everything, to hold the others.
    if (place)
        move_object(this_object(), place);
}

void come_to_life() {
    enable_commands();
    set_living_name(name);
}

int id(string text) { return text == name; }
// An irregular plural, which no rule makes out of "knife".
int plural_id(string text) { return name == "knife" && text == "cutlery"; }
int adjectiv_id(string text) { return text == adjective; }
string short() { return "A " + adjective + " " + name; }

// The same words as above, as lists to be fetched instead of questions to be answered.
string *parse_command_id_list() { return ({ name }); }
mixed parse_command_plural_id_list() { return name == "knife" && ({ "cutlery" }); }
string *parse_command_adjectiv_id_list() { return ({ adjective }); }
