// Functions that every file may call as if they were efuns.

// The file that an object was made from: "/obj/lantern" for "/obj/lantern#12". compat-driver gives no leading slash.
string source_name(object ob) {
    string name;
    name = explode(file_name(ob), "#")[0];
    return name[0] == '/' ? name : "/" + name;
}

// Calling any function in a file loads it, whether or not it has that function.
object load_object(string file) {
    file->load();
    return find_object(file);
}
