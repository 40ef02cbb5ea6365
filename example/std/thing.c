// What everything in the world inherits: a name, a description, and a way to move.

private static string short_text, long_text;
private static string *names = ({});

// Set an object up in create(). driver calls it once, when the object is made.
void create() {}

#ifdef COMPAT_FLAG
// compat-driver calls reset(0) instead.
void reset(int again) {
    if (!again)
        create();
}
#endif

static void describe(string brief, string full) {
    short_text = brief;
    long_text = full;
}

static void answer_to(string *words) { names = words; }

string short() { return short_text; }
string long() { return sprintf("%-=78s\n", long_text); }

// The efun present() asks this.
int id(string word) { return member(names, word) >= 0; }

// Whether a player may pick it up.
int get() { return 1; }

void move(mixed destination) { move_object(this_object(), destination); }
