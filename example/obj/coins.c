// Money. Coins that come where other coins are make one pile with them.

inherit "/std/thing";

int amount;

int query_amount() { return amount; }

void set_amount(int number) {
    amount = number;
    describe(amount == 1 ? "a coin" : amount + " coins", "Old coins, green with age.");
}

void create() {
    answer_to(({ "coins", "coin", "money" }));
    set_amount(1);
}

// Their number is all that a player's save file need keep of them.
mixed query_kept() { return amount; }
void restore_kept(mixed kept) { set_amount(intp(kept) && kept > 0 ? kept : 1); }

void move(mixed destination) {
    object other;
    ::move(destination);
    for (other = first_inventory(environment()); other; other = next_inventory(other)) {
        if (other != this_object() && source_name(other) == source_name(this_object())) {
            set_amount(amount + other->query_amount());
            destruct(other);
            return;
        }
    }
}
