// Jobs whose cost should grow no faster than their size, and three whose structures make it grow faster.

mixed data;

void fill_mapping(int size) {
    int i, sum;
    data = ([]);
    for (i = 0; i < size; i++)
        data[i] = i;
    for (i = 0; i < size; i++)
        sum += data[i];
}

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
