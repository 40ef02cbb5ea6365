// The first moments of a player: a name and a password. A function that is static can be called only by its own
// object, so no other code in the game can skip a step.

#include <world.h>

inherit "/std/thing";

// What is not static is saved.
private string password_hash;
private int administrator;

private static string account;

static void enter_game();

nomask int is_administrator() { return administrator && living(this_object()); }
nomask string query_real_name() { return account; }

static void save_account() { save_object(SAVE_DIRECTORY + account); }

static int account_exists() { return file_size(SAVE_DIRECTORY + account + ".o") > 0; }

static void ask(string question, string next_step, int hidden) {
    write(question);
    input_to(next_step, hidden);
}

static void ask_name() { ask("What is your name? ", "take_name", 0); }

// The driver calls this for a new connection.
static void logon() {
    write("Welcome to the old observatory.\n\n");
    ask_name();
}

static void take_name(string answer) {
    account = lower_case(answer);
    if (strlen(account) > 12 || !sizeof(regexp(({ account }), "^[a-z][a-z][a-z]*$"))) {
        if (account != "")
            write("A name has two to twelve letters.\n");
        ask_name();
    } else if (account_exists()) {
        ask("Password: ", "check_password", 1);
    } else {
        ask("A new face! Choose a password: ", "choose_password", 1);
    }
}

static void check_password(string password) {
    write("\n");
    // A player who is still connected elsewhere saves on leaving, so the file is read again afterwards.
    if (restore_object(SAVE_DIRECTORY + account) && crypt(password, password_hash) == password_hash) {
        if (find_player(account))
            find_player(account)->leave_game();
        restore_object(SAVE_DIRECTORY + account);
        enter_game();
    } else {
        write("That is not the password.\n");
        destruct(this_object());
    }
}

static void choose_password(string password) {
    if (strlen(password) < 4) {
        ask("\nAt least four characters, please: ", "choose_password", 1);
    } else {
        password_hash = crypt(password, 0);
        ask("\nOnce more: ", "confirm_password", 1);
    }
}

static void confirm_password(string password) {
    write("\n");
    if (crypt(password, password_hash) != password_hash) {
        ask("The two differ. Choose a password: ", "choose_password", 1);
    } else if (account_exists()) {
        write("Somebody has just taken that name.\n");
        ask_name();
    } else {
        administrator = !sizeof(get_dir(SAVE_DIRECTORY + "*.o"));
        if (administrator)
            write("You are the first here, and so you are the administrator.\n");
        save_account();
        enter_game();
    }
}
