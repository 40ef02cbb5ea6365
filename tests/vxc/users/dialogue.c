#include <test.h>

void test_queries() {
    expect(users(), ({ this_player() }));
    expect(query_ip_name(this_player()), "110.0.0.0");
    expect(query_ip_number(this_object()), 0);
    expect(query_idle(this_player()), 0);
    expect_error(catch(query_idle(this_object())), "query_idle() of non-interactive object.");
    expect_error(catch(funcall(#'query_ip_name, 1)), "Bad optional argument to query_ip_number()");
}

void test_set_prompt_answers_the_former_prompt() {
    expect(set_prompt("a"), "");
    expect(set_prompt(0), "a");
    expect(set_prompt(-1), "a");
    expect(set_prompt(""), "a");
    expect_error(catch(set_prompt(2)), "Bad argument 1 to set_prompt()");
    expect_error(catch(set_prompt("a", this_object())), "Bad argument 2 to set_prompt()");
}

void test_set_modify_command_answers_the_former_object() {
    object user, body, modifier;
    expect_error(catch(set_modify_command(0)), "set_modify_command in non-interactive object");

    user = this_player();
    body = load_source("set(mixed what) { return set_modify_command(what); }");
    modifier = load_source("");
    exec(body, user);
    expect(body->set(file_name(modifier)), 0);
    expect(body->set(-1), modifier);
    expect(body->set(body), modifier);
    expect(body->set(modifier), body);
    destruct(modifier);
    expect(body->set(0), 0);
    expect_error(catch(body->set(7)), "Bad argument 1 to set_modify_command()");
    exec(user, body);
}

void test_input_to_takes_no_references() {
    int number;
    expect_error(catch(input_to("take", 0, "text", &number)), "Bad argument 4 to input_to()");
}

void test_refusals_of_snoop_and_exec() {
    expect(snoop(this_player(), this_object()), 0);
    expect_error(catch(snoop(this_object())), "Could not find snooper to stop snoop on.");
    expect_error(catch(exec(this_object(), this_object())), "Bad argument2 to exec()");
    set_hook("valid_exec", lambda(0, "yes"));
    expect(exec(this_object(), this_player()), 0);
}
