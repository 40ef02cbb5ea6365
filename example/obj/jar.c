// Something that a player can name. The name goes with it into its owner's save file.

inherit "/std/thing";

string label;

static void describe_jar() {
    describe(label ? "a jar labelled \"" + label + "\"" : "a jar",
             "An empty jam jar, for moths. You could \"label\" it.");
}

void create() {
    answer_to(({ "jar" }));
    describe_jar();
}

void init() { add_action("write_label", "label"); }

int write_label(string words) {
    string text;
    if (!words || sscanf(words, "jar %s", text) != 1 || strlen(text) > 30 || sizeof(regexp(({ text }), "[^ -~]"))) {
        notify_fail("Label the jar how? (label jar moths)\n");
        return 0;
    }
    label = text;
    describe_jar();
    write("You write \"" + label + "\" on the jar.\n");
    return 1;
}

mixed query_kept() { return label; }

void restore_kept(mixed kept) {
    label = stringp(kept) ? kept : 0;
    describe_jar();
}
