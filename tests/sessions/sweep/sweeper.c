// Makes the calls that sweep_test.py asks for. The user who asks stays out of harm's way: the calls are made by a
// clone of /subject on behalf of a second user, and both are replaced when a call has used them up.

#define HUGE_SIZE 3000
#define HUGE_LENGTH 66000
#define FIRST_LETTER 'A'
#define TICKS_PER_CALL 100000

object subject, user, thing, doomed;
string huge_text;
int *huge_array;
mapping huge_mapping;
mixed *values;
int made, returned, slowest;
string slowest_call;

// The subject calls this when all arguments but the last lie on the stack.
mixed spring_trap(mixed last) {
    if (doomed)
        destruct(doomed);
    return last;
}

static object prop() { return thing || (thing = clone_object("/same")); }

static object doomed_object() { return doomed || (doomed = clone_object("/same")); }

static mixed *array_of_itself() {
    mixed *array;
    array = ({ 1, 0 });
    return array[1] = array;
}

static mapping mapping_of_itself() {
    mapping map;
    map = ([]);
    return map[map] = map;
}

#include "/awkward_values.h"

static mixed value_of(int kind) { return values[kind] || (values[kind] = make_value(kind)); }

// A call may have changed its arguments, or stored one in itself. Counting references frees no cycle.
static void dismantle(mixed value, mixed *keys) {
    int i;
    if (pointerp(value))
        value[0..<1] = allocate(sizeof(value));
    for (i = 0; mappingp(value) && i < sizeof(keys); i++)
        m_delete(value, keys[i]);
}

static int is_huge(mixed value) { return (pointerp(value) || mappingp(value)) && sizeof(value) >= HUGE_SIZE; }

// Huge values take long to make, and a call that has raised an error has left them as they were.
static void forget_values(int *kinds, int spare_huge) {
    mixed *used;
    int i;
    used = allocate(sizeof(kinds));
    for (i = 0; i < sizeof(kinds); i++)
        used[i] = values[kinds[i]];
    for (i = 0; i < sizeof(kinds); i++) {
        if (spare_huge && is_huge(used[i]))
            continue;
        dismantle(used[i], used);
        values[kinds[i]] = 0;
    }
}

static int milliseconds() {
    int *usage;
    usage = rusage();
    return usage[0] + usage[1];
}

// A call is a digit for the way of calling, and a letter for each argument. True when it returned.
static int make_call(string call) {
    mixed *arguments;
    int *kinds, references, i, raised;
    kinds = allocate(strlen(call) - 1);
    arguments = allocate(sizeof(kinds));
    for (i = 0; i < sizeof(kinds); i++) {
        kinds[i] = call[i + 1] - FIRST_LETTER;
        arguments[i] = value_of(kinds[i]);
        references |= (kinds[i] < REFERENCE_KINDS) << i;
    }
    raised = !!catch(subject->call(call[0] - '0', references, arguments));
    forget_values(kinds, raised);
    spring_trap(0);
    return !raised;
}

static void move(object ob, mixed place) { funcall(bind_lambda(#'move_object, ob), ob, place); }

static void take_the_stage() {
    if (!subject) {
        subject = clone_object("/subject");
        catch(move(subject, user));
    }
    funcall(bind_lambda(#'enable_commands, user));
}

static string state_of_user() {
    if (!user || !interactive(user))
        return "gone";
    return query_editing(user) || query_input_pending(user) ? "asked" : "ready";
}

static void strike_the_stage() {
    int kind;
    for (kind = 0; kind < sizeof(values); kind++)
        forget_values(({ kind }), 0);
    if (user)
        move(user, "/room/start");
    if (thing)
        destruct(thing);
    if (subject)
        destruct(subject);
}

// Stops early when the budget runs low or the user needs attention.
int sweep(string text) {
    string *calls;
    int before, after;
    calls = explode(text, " ");
    before = milliseconds();
    for (made = 0; made < sizeof(calls) && state_of_user() == "ready" && get_eval_cost() > TICKS_PER_CALL;) {
        take_the_stage();
        returned += make_call(calls[made++]);
        after = milliseconds();
        if (after - before > slowest) {
            slowest = after - before;
            slowest_call = calls[made - 1];
        }
        before = after;
    }
    return 1;
}

// A command of its own, since no catch stops the error of a call that never ends.
int report() {
    string state;
    strike_the_stage();
    state = state_of_user();
    if (state == "gone" && user)
        destruct(user);
    printf("\nmade %d returned %d slowest %d %s user %s\n", made, returned, slowest, slowest_call || "-", state);
    made = returned = slowest = 0;
    return 1;
}

int adopt_user() {
    user = (users() - ({ this_player() }))[0];
    return 1;
}

// Undoes what would outlast the subject, and makes room for the next one.
int change_subject() {
    set_auto_include_string("");
    if (find_object("/subject"))
        destruct(find_object("/subject"));
    if (find_object("/same"))
        destruct(find_object("/same"));
    load("/subject");
    funcall(bind_lambda(#'enable_commands, user));
    trace(0);
    return 1;
}

void init() {
    add_action("sweep", "sweep");
    add_action("report", "report");
    add_action("adopt_user", "adopt");
    add_action("change_subject", "next");
}

void start() {
    int i;
    for (huge_array = allocate(HUGE_SIZE); i < HUGE_SIZE; i++)
        huge_array[i] = i;
    for (huge_text = "a few words\n%s"; strlen(huge_text) < HUGE_LENGTH;)
        huge_text += huge_text;
    huge_text = m_indices(([ huge_text[0..HUGE_LENGTH - 1]: 0 ]))[0]; // a key is shared, and passed without a copy
    huge_mapping = mkmapping(huge_array, huge_array);
    values = allocate(KINDS);
    move(this_player(), this_object());
}
