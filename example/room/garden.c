/* Furnishes the garden with a way west to the hall, a pile of 57 coins, a jar and an owl. */
inherit "/std/room";

void create() {
    object coins;
    describe("The garden", "Long grass has swallowed the paths, and the sundial is no use at night.");
    add_exit("west", "/room/hall");
    coins = clone_object("/obj/coins");
    coins->set_amount(57);
    coins->move(this_object());
    clone_object("/obj/jar")->move(this_object());
    clone_object("/obj/owl")->move(this_object());
}
