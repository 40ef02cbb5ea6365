/* Joins the hall to the dome above and the garden in the east, and leaves a lantern in it. */
inherit "/std/room";

void create() {
    describe("The hall", "Star charts cover the walls of this round hall. A stair winds up into the dome, and a door "
                         "stands open to the garden in the east.");
    add_exit("up", "/room/dome");
    add_exit("east", "/room/garden");
    clone_object("/obj/lantern")->move(this_object());
}
