// call_other among clones.

int balance;

// Each clone has a balance of its own.
void deposit(int amount) { balance += amount; }
int query_balance() { return balance; }

int run(int rounds) {
    object *accounts;
    int i, round, sum;
    accounts = allocate(100);
    for (i = 0; i < 100; i++)
        accounts[i] = clone_object(__FILE__);
    for (round = 0; round < rounds * 400; round++) {
        for (i = 0; i < 100; i++) {
            // Account 5 holds 5 after the first round and 10 after the second, so the sum depends
            // on every earlier deposit.
            accounts[i]->deposit(i);
            sum = (sum + accounts[i]->query_balance()) % 1000003;
        }
    }
    return sum;
}
