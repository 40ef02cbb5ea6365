// Closures name functions and variables by index. When an object gets another
// program they are changed in place, so that every value that holds one follows.
#include "interpreter/efun_call.h"
#include "interpreter/error_context.h"
#include "interpreter/lambda/compiler.h"
#include "interpreter/master.h"
#include "interpreter/replace_program.h"
#include "values/runtime_error.h"

#include <algorithm>

namespace corvane {
namespace {

void adjust_function(lfun_closure_record& record, const function_location& successor)
{
    const int index = record.index - successor.function_offset;
    const bool is_left = index >= 0 && index < successor.defined_in->num_funcs;
    record.index = static_cast<std::uint16_t>(is_left ? index : lfun_closure_record::gone);
}

void adjust_variable(lfun_closure_record& record, std::span<const int> former_variables)
{
    const auto found = std::find(former_variables.begin(), former_variables.end(), record.index);
    const bool is_left = found != former_variables.end();
    record.index = static_cast<std::uint16_t>(is_left ? found - former_variables.begin() : lfun_closure_record::gone);
}

/// Lets the master's dangling_lfun_closure, if there is one, stand in for a function that is gone.
void hand_to_master(const svalue& closure)
{
    assert_master_ob_loaded();
    const shared_string name = find_shared_string("dangling_lfun_closure");
    const auto index = name ? find_function_by_name(name, loaded_program(*the_master.ob)) : std::nullopt;
    if (!index)
        return;
    auto& record = closure.as<lfun_closure_record>();
    release_object(*std::exchange(record.ob, &reference_object(*the_master.ob)));
    record.index = static_cast<std::uint16_t>(*index);
    register_closure_for_replace_program(*the_master.ob, closure);
}

/// Every lambda has room for it.
void make_undefined(lambda_record& lambda)
{
    code_fragment stub;
    stub.add_instruction(OP_UNDEF);
    std::copy(stub.bytes().begin(), stub.bytes().end(), lambda.code());
}

/// All that its block has behind the header.
std::ptrdiff_t room_for_code(lambda_record& lambda)
{
    const void* const block = lambda.constants().data();
    return static_cast<const code_byte*>(block) + payload_size(block) - lambda.code();
}

void recompile_lambda(const closure_adjustment& adjustment, object& ob)
{
    auto& lambda = adjustment.closure.as<lambda_record>();
    const owned_value compiled{compile_lambda(adjustment.arguments.as_array(), adjustment.expression, &ob)};
    auto& fresh = compiled.get().as<lambda_record>();
    if (fresh.constants().size() != lambda.constants().size() || room_for_code(fresh) != room_for_code(lambda))
        raise_runtime_error("Cannot adjust lambda closure after replace_program()\n");

    std::swap_ranges(fresh.constants().begin(), fresh.constants().end(), lambda.constants().begin());
    lambda.argument_count = fresh.argument_count;
    lambda.local_count = fresh.local_count;
    std::copy_n(fresh.code(), room_for_code(fresh), lambda.code());
}

} // namespace

void adjust_closures_after_replace_program(const replace_program_record& record, std::span<const int> former_variables)
{
    // No closure may be left with an old index by the time the master runs: it could call one.
    for (const closure_adjustment& adjustment : record.adjustments) {
        if (adjustment.closure.subtype == CLOSURE_KIND_LFUN)
            adjust_function(adjustment.closure.as<lfun_closure_record>(), record.successor);
        else if (adjustment.closure.subtype == CLOSURE_KIND_VARIABLE)
            adjust_variable(adjustment.closure.as<lfun_closure_record>(), former_variables);
        else if (adjustment.closure.subtype == CLOSURE_KIND_LAMBDA)
            make_undefined(adjustment.closure.as<lambda_record>());
    }
    for (const closure_adjustment& adjustment : record.adjustments) {
        const svalue& closure = adjustment.closure;
        if (closure.subtype == CLOSURE_KIND_LFUN &&
            closure.as<lfun_closure_record>().index == lfun_closure_record::gone)
            run_top_level_job([&] { hand_to_master(closure); });
    }
    for (const closure_adjustment& adjustment : record.adjustments) {
        if (adjustment.closure.subtype == CLOSURE_KIND_LAMBDA)
            run_top_level_job([&] { recompile_lambda(adjustment, *record.ob); });
    }
}

} // namespace corvane
