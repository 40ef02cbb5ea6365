#include "world/object_list.h"

#include "compiler/program.h"
#include "files/swap.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "world/object_names.h"

#include <algorithm>
#include <new>

namespace corvane {
namespace {

std::int32_t record_size(const program& prog)
{
    return static_cast<std::int32_t>(sizeof(object) + prog.num_vars * sizeof(svalue));
}

owned_block<char> copy_name(std::string_view name)
{
    owned_block<char> copy{copy_string(name)};
    if (!copy)
        raise_out_of_memory();
    return copy;
}

} // namespace

object& new_object_record(std::string_view name, program& prog)
{
    owned_block<char> own_name = copy_name(name);
    object& ob = *new (allocate_block_or_raise(record_size(prog))) object;
    std::fill_n(ob.variables(), prog.num_vars, int_value(0));
    ob.name = own_name.release();
    ob.program = &prog;
    ++object_count;
    object_bytes += record_size(prog);
    return ob;
}

void clear_variables(object& ob)
{
    for (svalue& variable : std::span{ob.variables(), ob.program->num_vars})
        release_value(take_value(variable));
}

void release_object_record(object& ob)
{
    if (ob.interactive)
        fatal_error("Tried to free an interactive object.\n");
    if (ob.swap_num != -1)
        remove_swap_entry(ob);
    --object_count;
    object_bytes -= record_size(*ob.program);
    free_prog(*ob.program, true);

    if (debug_level > 1)
        write_debug_log("Free object %s\n", ob.c_name());
    if (lookup_object_name(ob.c_name()) == &ob)
        fatal_error("Freeing object %s but name still in name table", ob.c_name());
    free_block(ob.name);
    free_block(&ob);
}

void enter_object(object& ob)
{
    ob.next_all = std::exchange(obj_list, &ob);
    enter_object_name(ob);
}

void remove_object(object& ob)
{
    ptr32<object>* link = &obj_list;
    while (*link && *link != &ob)
        link = &(*link)->next_all;
    if (!*link)
        fatal_error("Failed to delete object.\n");
    if (next_object_to_scan == &ob)
        next_object_to_scan = ob.next_all;
    *link = std::exchange(ob.next_all, nullptr);
    remove_object_name(ob);
}

void change_object_name(object& ob, std::string_view name)
{
    owned_block<char> new_name = copy_name(name);
    remove_object_name(ob);
    free_block(std::exchange(ob.name, new_name.release()));
    enter_object_name(ob);
}

} // namespace corvane
