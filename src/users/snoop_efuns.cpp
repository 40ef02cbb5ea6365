// The efuns that reach into another's connection, each with the master's consent: snoop, query_snoop and exec.
// The master's code may destruct or disconnect any party, so each looks at the parties only once it has its answer.
#include "config/mode.h"
#include "interpreter/efun_arguments.h"
#include "interpreter/master.h"
#include "users/connections.h"
#include "users/snoop.h"
#include "values/reserves.h"

namespace corvane {
namespace {

// The numbers are what the snoop efun returns.
enum snoop_result { snoop_loop = -1, snoop_refused = 0, snoop_done = 1 };

// No answer, an answer that is no integer and the integer 0 all count as a refusal.
bool master_consents(const char* question, int argument_count)
{
    const svalue* answer = apply_master_ob(question, argument_count);
    return answer && answer->type == T_INT && answer->payload != 0;
}

bool may_snoop(object& snooper, object* victim)
{
    // A null victim, which stands for the wish to stop snooping, passes as alive.
    const auto both_alive = [&] { return !snooper.destructed() && !(victim && victim->destructed()); };
    // Outside compat mode a current object without an euid is refused before the master is even
    // asked.
    if (!both_alive() || (!compat_mode && !this_job.current_object->euid))
        return false;
    push_object_ref(snooper);
    push_value(new_object_value(victim));
    return master_consents("valid_snoop", 2) && both_alive();
}

snoop_result set_snoop(object& snooper, object* victim)
{
    if (!may_snoop(snooper, victim))
        return snoop_refused;
    if (!victim) {
        if (!snooper.interactive)
            raise_runtime_error("Could not find snooper to stop snoop on.\n");
        stop_snooping(*snooper.interactive);
        return snoop_done;
    }
    // A victim without a connection gives 0, just as a refusal does.
    if (!victim->interactive)
        return snoop_refused;
    return start_snooping(snooper, *victim->interactive) ? snoop_done : snoop_loop;
}

bool may_query_snoop(object& ob)
{
    // The master itself is not asked for its own consent.
    if (this_job.current_object == the_master.ob)
        return true;
    charge_eval_cost();
    push_object_ref(ob);
    if (master_consents("valid_query_snoop", 1))
        return true;
    // Without this, a master call that failed for lack of memory would look like a plain refusal.
    if (memory.exhausted)
        raise_out_of_memory();
    return false;
}

bool may_exec(object& to, object& from)
{
    // valid_exec gets three arguments in this order: the name of the current program, the object
    // to receive the connection, and the one that has it.
    push_malloced_copy(machine.current_program->c_name());
    push_object_ref(to);
    push_object_ref(from);
    return master_consents("valid_exec", 3) && !to.destructed() && !from.destructed();
}

} // namespace

svalue* efun_snoop(svalue* sp)
{
    object& snooper = object_argument(sp, 1);
    // With a single argument the victim is null, which set_snoop takes as the wish to stop.
    object* victim = argument_count() > 1 ? &object_argument(sp, 2) : nullptr;
    charge_eval_cost();
    return replace_with_int(sp, set_snoop(snooper, victim));
}

svalue* efun_query_snoop(svalue* sp)
{
    object& ob = object_argument(sp, 1);
    // The connection is tested before the master is asked and again afterwards, since
    // valid_query_snoop may have ended it. A refusal, a lost connection and a connection without a
    // snooper all give the same null result.
    const bool allowed = connection_of(if_alive(&ob)) && may_query_snoop(ob);
    return replace_with_object(sp, allowed && ob.interactive ? ob.interactive->snooper.get() : nullptr);
}

svalue* efun_exec(svalue* sp)
{
    object& to = object_argument(sp, 1);
    object& from = object_argument(sp, 2);
    charge_eval_cost();
    if (!may_exec(to, from))
        return replace_with_truth(sp, false);
    // The target may have a connection of its own only if that one is already due to be closed.
    if (to.interactive && !to.interactive->close_requested)
        raise_runtime_error("Bad argument1 to exec()\n");
    if (!from.interactive)
        raise_runtime_error("Bad argument2 to exec()\n");
    exchange_connections(to, from);
    return replace_with_truth(sp, true);
}

} // namespace corvane
