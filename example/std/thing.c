// What everything in the world inherits: a name, a description, a way to move, and a place to keep what it must not
// forget.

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

// A thing that somebody carries is kept in their save file, with what this answers; when they come back, it is
// cloned from its file again and given that answer. A pile of coins answers its number, for instance.
mixed query_kept() { return 0; }
void restore_kept(mixed kept) {}

// An object keeps its variables that are not static in one file of its own, by its own file name: /data/room/vault.o
// for /room/vault. The master refuses every other place. A clone's name has its number, which no clone has again after
// a restart, so what a clone must keep goes through its room or query_kept().
static string data_file() {
    string name;
    name = file_name(this_object());
    return "/data" + (name[0] == '/' ? "" : "/") + name;
}

static void save_data() {
    string *parts;
    string directory;
    int i;
    parts = explode(data_file(), "/");
    directory = "";
    for (i = 1; i < sizeof(parts) - 1; i++) {
        directory += "/" + parts[i];
        if (file_size(directory) != -2)
            mkdir(directory);
    }
    save_object(data_file());
}

// Answers 0, and changes nothing, when nothing has been kept yet.
static int restore_data() { return restore_object(data_file()); }
