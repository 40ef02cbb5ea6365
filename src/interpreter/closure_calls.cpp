// Calling a closure of each kind (closure.h), and calling a simul_efun by its name.
#include "compiler/simul_efuns.h"
#include "interpreter/apply.h"
#include "interpreter/closure.h"
#include "interpreter/efun_call.h"
#include "interpreter/machine.h"
#include "interpreter/world_services.h"
#include "values/runtime_error.h"

namespace corvane {
namespace {

/// For the frame of a call that has no code of its own.
constexpr code_byte empty_function[] = {0, 0, OP_RETURN0};

[[noreturn]] void raise_uncallable()
{
    raise_runtime_error("Uncallable closure\n");
}

/// The object that a closure is to run in, with its program in memory.
object& ready_object(object& ob)
{
    if (ob.destructed())
        raise_runtime_error("Object the closure was bound to has been destructed\n");
    loaded_program(ob);
    return ob;
}

// The object is readied first because locate_function reads ob.program, which must be in memory.
// The index `gone` marks a function lost to a program replacement and must not reach the lookup.
void call_lfun(const lfun_closure_record& record, int argument_count)
{
    object& ob = ready_object(*record.ob);
    if (record.index == lfun_closure_record::gone)
        raise_runtime_error("Undefined function: dangling_lfun_closure\n");
    call_function(ob, locate_function(*ob.program, record.index), argument_count);
}

void push_variable(const lfun_closure_record& record, int argument_count)
{
    if (argument_count != 0)
        raise_runtime_error("Argument to variable\n");
    // The variables are read after the object is readied, so the closure gives the value held at
    // the time of the call.
    object& ob = ready_object(*record.ob);
    if (record.index == lfun_closure_record::gone)
        raise_runtime_error("Variable not inherited\n");
    push_value(fetch_value(ob.variables()[record.index]));
}

// The object comes from the closure's own record, the code from `lambda`. For a bound lambda these
// are two records, so the code runs in the object of the binding. The object is readied before the
// reference is added, so an error there leaves the count as it was.
void call_lambda(svalue closure, const lambda_record& lambda, int argument_count)
{
    auto& record = closure.as<closure_record>();
    object& ob = ready_object(*record.ob);

    // The code may overwrite the last variable that holds it.
    ++record.ref;
    const owned_value running{closure};
    call_function(ob, {ob.program, {lambda.function_header()}, 0, 0}, argument_count);
}

// Builds a small function in a local buffer and runs it. For three arguments to an unescaped efun
// with a count byte and a result, the bytes are 0, 0, the efun, 3 and OP_RETURN. Two header bytes,
// at most four for the call and the return fit the seven that a code_fragment holds.
void call_efun(object& ob, instruction efun, int argument_count)
{
    code_fragment code;
    code.add_byte(0); // no arguments and no locals for the return to release
    code.add_byte(0);
    add_efun_call(code, efun, argument_count);
    code.add_instruction(leaves_value(efun) ? OP_RETURN : OP_RETURN0);
    call_instruction_sequence(ob, {code.bytes().data()}, argument_count);
}

/// The frame makes `ob` the simul_efun's previous object.
void call_simul_efun_for(object& ob, int index, int argument_count)
{
    const control_frame* const caller = machine.control_sp;
    push_outer_frame(ob, {empty_function});
    call_simul_efun(index, argument_count);
    pop_frames_above(caller);
}

void call_closure_without_record(const svalue& closure, int argument_count)
{
    object& ob = ready_object(closure.as_object());
    // The subtype itself carries the number here. The simul_efun range lies above the efun range
    // and so is tested first: CLOSURE_KIND_SIMUL_EFUN + 3 calls index 3.
    if (closure.subtype >= CLOSURE_KIND_SIMUL_EFUN)
        call_simul_efun_for(ob, closure.subtype - CLOSURE_KIND_SIMUL_EFUN, argument_count);
    else if (closure.subtype >= CLOSURE_KIND_EFUN)
        call_efun(ob, closure_instruction(closure), argument_count);
    else
        raise_uncallable();
}

// Each try passes the same argument count, so a failed apply_low has to leave the arguments on the
// stack for the next file. A file that gives no object is passed over, but an entry that is no
// string ends the search.
bool call_in_fallback_files(const char* name, int argument_count)
{
    // Loading a file may replace the list.
    for (std::size_t index = 0; index < simul_efun_fallback_files().size(); ++index) {
        const owned_value file{copy_value(simul_efun_fallback_files()[index])};
        if (file.get().type != T_STRING)
            break;
        object* const ob = find_or_load_object(file.get().text());
        if (ob && apply_low(name, *ob, argument_count))
            return true;
    }
    return false;
}

} // namespace

void call_closure(const svalue& closure, int argument_count)
{
    switch (closure.subtype) {
    case CLOSURE_KIND_LFUN:
        return call_lfun(closure.as<lfun_closure_record>(), argument_count);
    case CLOSURE_KIND_VARIABLE:
        return push_variable(closure.as<lfun_closure_record>(), argument_count);
    case CLOSURE_KIND_LAMBDA:
        return call_lambda(closure, closure.as<lambda_record>(), argument_count);
    case CLOSURE_KIND_BOUND_LAMBDA:
        return call_lambda(closure, *closure.as<bound_lambda_record>().lambda, argument_count);
    case CLOSURE_KIND_UNRESOLVED:
    case CLOSURE_KIND_UNBOUND_LAMBDA:
        // These kinds must not reach the default, which takes the closure's payload for an object.
        raise_uncallable();
    default:
        return call_closure_without_record(closure, argument_count);
    }
}

void call_simul_efun(int index, int argument_count)
{
    object* const ob = simul_efuns.simul_efun_object ? simul_efuns.simul_efun_object : load_simul_efun_table();
    if (!ob)
        raise_runtime_error("Couldn't load simul_efun object\n");
    // The index only selects a name, and the call goes by that name, first to the simul_efun
    // object and then to the fallback files. The table is read after the load above, and `index`
    // must lie within it.
    const char* const name = simul_efuns.simul_efun_table[index].name.c_str();
    if (!apply_low(name, *ob, argument_count) && !call_in_fallback_files(name, argument_count))
        raise_runtime_error("Calling a vanished simul_efun\n");
}

} // namespace corvane
