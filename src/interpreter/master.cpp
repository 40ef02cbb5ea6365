/*
 * Calls functions of the master and other objects in such a way that an error inside them becomes
 * a null answer instead of reaching the caller. A master apply first makes sure that a master is
 * loaded, borrows ticks if few are left, and then runs under a recovery context; an error unwinds
 * the machine to where it stood and is reported to the master, which is again a master apply.
 * errors.nested_count ends that circle. Privilege checks push their arguments, ask in the same
 * way, and take a missing answer as a violation.
 */
#include "interpreter/master.h"

#include "compiler/simul_efuns.h"
#include "interpreter/command_giver.h"
#include "interpreter/error_context.h"
#include "interpreter/error_report.h"
#include "interpreter/eval_cost.h"
#include "interpreter/machine.h"
#include "interpreter/trace.h"
#include "values/messages.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

namespace corvane {
namespace {

constexpr std::size_t max_compile_error_length = 400;

// Lends ticks for the length of one master apply when evaluation.cost, which is negative while
// ticks remain, is above -full_eval_reserve. At cost -100 and reserve 512, the cost becomes -612
// and the reserve 256. If the apply uses 200, the destructor turns -412 into 100 and sets the
// reserve to 512 again. A copy would pay the loan back twice, so there is none.
class eval_loan {
public:
    eval_loan()
    {
        if (evaluation.cost <= -master_record::full_eval_reserve || the_master.eval_reserve <= 1)
            return;
        ticks_ = std::exchange(the_master.eval_reserve, the_master.eval_reserve / 2);
        evaluation.cost -= ticks_;
        // Shifted by the same amount as the cost, so that the distance between the two stays as it
        // was before the loan.
        evaluation.charged_cost = wrapping_subtract(evaluation.charged_cost, ticks_);
    }
    eval_loan(const eval_loan&) = delete;
    eval_loan& operator=(const eval_loan&) = delete;
    ~eval_loan()
    {
        if (ticks_ == 0)
            return;
        the_master.eval_reserve = ticks_;
        reset_eval_cost(wrapping_add(evaluation.cost, ticks_));
    }

private:
    int ticks_ = 0;
};

/// For reports, which must not raise errors of their own.
void push_text_or_excuse(std::string_view text)
{
    char* const copy = copy_string(text);
    push_value(copy ? malloced_string_value(copy) : constant_string_value("Out of memory\n"));
}

/// What a recovering apply goes back to.
struct machine_position {
    const control_frame* frame;
    const svalue* top;
    int trace_depth;

    void unwind() const
    {
        pop_frames_above(frame);
        pop_values_above(top);
        tracing.call_depth = trace_depth;
    }
};

// Takes the report out of last_error_report first, because telling the master can raise an error
// with a report of its own. That one is handled by the recursive call, which runs while
// nested_count is still raised here; the count therefore grows with each round until
// master_can_hear_of() refuses and nothing more is applied.
void report_recovered_error(const machine_position& position)
{
    const error_report report = std::move(last_error_report);
    const scoped_value reporting{errors.nested_count, errors.nested_count + 1};
    try {
        if (master_can_hear_of(report))
            tell_master_of_error("runtime_error", 0, report);
    } catch (const error_jump&) {
        // The master had to be loaded again to be told, and that failed.
        position.unwind();
        report_recovered_error(position);
    }
}

enum class callee { master, other };

svalue* apply_and_recover(const char* name, object& ob, int argument_count, callee kind)
{
    const error_context context{ERROR_CONTEXT_RECOVERING_APPLY};
    // The position lies below the arguments, so unwinding to it consumes them as a successful
    // apply would. The caller need not know which of the two happened.
    const machine_position before{machine.control_sp, value_stack_top.sp - argument_count, tracing.call_depth};
    try {
        return apply_function(name, ob, argument_count);
    } catch (const error_jump&) {
        before.unwind();
    }
    if (kind == callee::master)
        print_and_log("Error in master_ob->%s()\n", name);
    report_recovered_error(before);
    return nullptr;
}

bool is_always_privileged(const object* ob)
{
    return ob && (ob == the_master.ob || ob == simul_efuns.simul_efun_object);
}

void push_privilege_question(const char* what)
{
    push_unowned_string(what);
    push_value(new_object_value(this_job.current_object));
}

// Expects the question on the stack already, with argument_count covering `what`, the current
// object and the values after them. A missing function, an error in the master, a non-integer and
// a negative number all raise.
int ask_for_privilege(const char* what, int argument_count)
{
    const svalue* const answer = apply_master_ob("privilege_violation", argument_count);
    if (!answer || answer->type != T_INT || answer->payload < 0)
        raise_runtime_error("privilege violation : %s\n", what);
    return answer->payload;
}

} // namespace

svalue* apply_master_ob(const char* name, int argument_count)
{
    assert_master_ob_loaded();
    // Null while the first master is still loading. The arguments are popped here, since no apply
    // will consume them.
    if (!the_master.ob) {
        pop_n_values(argument_count);
        return nullptr;
    }
    const eval_loan loan;
    return apply_and_recover(name, *the_master.ob, argument_count, callee::master);
}

svalue* apply_with_error_recovery(const char* name, object& ob, int argument_count)
{
    if (!ob.destructed())
        return apply_and_recover(name, ob, argument_count, callee::other);
    pop_n_values(argument_count);
    return nullptr;
}

// At the nesting limit the message goes to the debug log instead. With memory exhausted the answer
// is also no, because telling the master needs copies of the texts.
bool master_can_hear_of(const error_report& report)
{
    if (errors.nested_count < max_nested_errors)
        return !memory.exhausted;
    write_debug_log("Master failure: %s", report.message.c_str());
    return false;
}

svalue* tell_master_of_error(const char* function, int pushed, const error_report& report)
{
    const command_giver_scope same_giver;
    const svalue* const below_arguments = value_stack_top.sp - pushed;
    push_text_or_excuse(report.message);
    if (report.object_name) {
        push_text_or_excuse(report.where.file);
        push_text_or_excuse(*report.object_name);
        push_integer(report.where.line);
    }
    // Counts what really lies on the stack: with nothing pushed beforehand it is 4 arguments when
    // the report names an object, and 1 when it does not.
    return apply_master_ob(function, static_cast<int>(value_stack_top.sp - below_arguments));
}

int check_privilege(const char* what, const svalue& value)
{
    if (is_always_privileged(this_job.current_object))
        return 1;
    push_privilege_question(what);
    push_value_copy(value);
    return ask_for_privilege(what, 3);
}

int check_privilege_on_object(const char* what, object& ob, std::string_view text)
{
    if (is_always_privileged(this_job.current_object))
        return 1;
    push_privilege_question(what);
    push_value(new_object_value(&ob));
    push_malloced_copy(text);
    return ask_for_privilege(what, 4);
}

void report_compile_error(const char* file, int line, const char* message)
{
    if (!file || !if_alive(the_master.ob))
        return;
    std::string_view where = file;
    std::string_view what = message;
    // The message gives way first. If a file name of 30 bytes meets a message of 390, only the
    // message is replaced; its substitute has 30 bytes, so the name is replaced too only when it
    // is longer than 370.
    if (where.size() + what.size() > max_compile_error_length)
        what = "...[too long error message]...";
    if (where.size() + what.size() > max_compile_error_length)
        where = "...[too long filename]...";

    push_text_or_excuse(where);
    push_text_or_excuse(std::string{where}.append(" line ").append(std::to_string(line)).append(":").append(what) +
                        '\n');
    apply_master_ob("log_error", 2);
}

} // namespace corvane
