// What the target "save_file" restores.

mixed a, b, c;
static mixed unsaved;

void restore_fuzzed() { restore_object("/scratch/fuzzed"); }
void save_copy() { save_object("/scratch/copy"); }

// Memory may run short, and nothing else may go wrong.
void restore_copy() {
    string error;
    error = catch(restore_object("/scratch/copy"));
    if (error && strstr(error, "Out of memory") < 0)
        raise_error(error);
}

void forget() { a = b = c = 0; }
