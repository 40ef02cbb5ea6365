inherit "/std/room";

void create() {
    describe("The garden", "Long grass has swallowed the paths, and the sundial is no use at night.");
    add_exit("west", "/room/hall");
    clone_object("/obj/owl")->move(this_object());
}
