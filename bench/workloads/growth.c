// Jobs whose cost should grow no faster than their size.

mixed data;

void fill_mapping(int size) {
    int i, sum;
    data = ([]);
    for (i = 0; i < size; i++)
        data[i] = i;
    for (i = 0; i < size; i++)
        sum += data[i];
}

// Keys made as a game makes them, none of them shared before it is first stored.
void fill_with_keys(string prefix, int size) {
    int i, sum;
    data = ([]);
    for (i = 0; i < size; i++)
        data[prefix + i] = i;
    for (i = 0; i < size; i++)
        sum += data[prefix + i];
}

void fill_with_names(int size) { fill_with_keys("key", size); }

// Keys that begin alike, as paths and the names of players do.
void fill_with_paths(int size) { fill_with_keys("/players/characters/", size); }

void fill_with_arrays(int size) {
    int i;
    data = ([]);
    for (i = 0; i < size; i++)
        data[i] = ({ i, "some text" });
}

void save() { save_object("/scratch/growth"); }
void restore() { restore_object("/scratch/growth"); }
void forget() { data = 0; }

void make_clones(int size) {
    data = ([]);
    while (size--)
        data[size] = clone_object("/obj/counter");
}

void destruct_oldest_first(int size) {
    while (size--)
        destruct(data[size]);
}

void make_call_outs(int size) {
    int i;
    for (i = 0; i < size; i++)
        call_out("forget", 1000 + i);
}

void share_strings(int size) {
    data = ([]);
    while (size--)
        data["key " + size] = 1;
}
