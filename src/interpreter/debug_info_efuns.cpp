// debug_info: a look into the driver's own records.
#include "interpreter/apply.h"
#include "interpreter/efun_arguments.h"
#include "values/memory_statistics.h"
#include "values/messages.h"
#include "world/object_list.h"
#include "world/status_report.h"

#include <string>

namespace corvane {
namespace {

// Game code passes these as plain numbers, from 0 for object_fields to 4 for status_report, so
// their order must stay as it is.
enum debug_request { object_fields, program_figures, object_list_walk, allocator_statistics, status_report };

constexpr std::pair<const char*, object_flag> shown_flags[] = {
    {"O_HEART_BEAT", O_HEART_BEAT},
    {"O_IS_WIZARD", O_IS_WIZARD},
    {"O_ENABLE_COMMANDS", O_ENABLE_COMMANDS},
    {"O_CLONE", O_CLONE},
    {"O_DESTRUCTED", O_DESTRUCTED},
    {"O_SWAPPED", O_SWAPPED},
    {"O_ONCE_INTERACTIVE", O_ONCE_INTERACTIVE},
    {"O_APPROVED", O_APPROVED},
    {"O_RESET_STATE", O_RESET_STATE},
    {"O_WILL_CLEAN_UP", O_WILL_CLEAN_UP},
};

void show_place_in_object_list(const object& ob)
{
    add_message("next_all    : OBJ(%s)\n", ob.next_all ? ob.next_all->c_name() : "NULL");
    if (objects.list == &ob)
        add_message("This object is the head of the object list.\n");

    // The position is counted from the head as 0: the loop starts there with 1, which is right for
    // the second object. For the head itself, or an object that is not in the list, the walk ends
    // with null and neither line is shown.
    int position = 1;
    const object* previous = objects.list;
    for (; previous && previous->next_all != &ob; previous = previous->next_all)
        ++position;
    if (previous) {
        add_message("Previous object in object list: OBJ(%s)\n", previous->c_name());
        add_message("position in object list:%d\n", position);
    }
}

// Reads the object record alone and does not load the program, so a swapped object is still
// reported as swapped.
void show_object(const object& ob)
{
    for (const auto& [name, flag] : shown_flags)
        add_message("%-18s: %s\n", name, ob.has(flag) ? "TRUE" : "FALSE");
    add_message("total light : %d\n", ob.total_light);
    add_message("next_reset  : %d\n", ob.next_reset);
    add_message("time_of_ref : %d\n", ob.time_of_ref);
    add_message("ref         : %d\n", ob.ref);
    add_message("swap_num    : %d\n", ob.swap_num);
    add_message("name        : '%s'\n", ob.c_name());
    show_place_in_object_list(ob);
}

void show_program(object& ob)
{
    // A copy, because whoever gets the lines may swap the program out.
    const program prog = loaded_program(ob);
    // The name gets a string of its own before the first message goes out. The figures in brackets
    // are the sizes of the tables in bytes.
    const std::string name = prog.c_name();
    add_message("program ref's %3d\n", prog.ref);
    add_message("Name: '%s'\n", name.c_str());
    add_message("program size    % 6d\n", prog.program_size);
    add_message("num func's:  %3d (%4zu)\n", prog.num_funcs,
                prog.functions().size_bytes() + prog.visible_functions().size_bytes());
    add_message("num vars:    %3d (%4zu)\n", prog.num_vars, prog.variables().size_bytes());
    add_message("num strings: %3d (%4zu)\n", prog.num_strings, prog.strings().size_bytes());
    add_message("num inherits %3d (%4zu)\n", prog.num_inherits, prog.inherits().size_bytes());
    add_message("total size      % 6d\n", prog.total_size);
}

object* walk_object_list(svalue* sp)
{
    // The count is tested first because with one argument `sp` is the request number itself. An
    // object gives its successor, so game code can walk the list by passing each result back until
    // it gets 0. A number counts steps from the head: 0 or none gives the head, 2 the third
    // object, and one past the end gives null.
    if (argument_count() == 2 && sp->type == T_OBJECT)
        return object_argument(sp, 2).next_all;
    object* ob = objects.list;
    for (int steps = optional_int_argument(sp, 2, 0); ob && steps > 0; --steps)
        ob = ob->next_all;
    return ob;
}

// Must run before a request reads its second argument, which need not be there.
void require_arguments(int fewest, int most)
{
    if (argument_count() < fewest || argument_count() > most)
        raise_runtime_error("bad number of arguments to debug_info\n");
}

} // namespace

svalue* efun_debug_info(svalue* sp)
{
    const int request = int_argument(sp, 1);
    // The charge comes before the request is looked at, so an unknown one costs as much as a valid
    // one.
    charge_eval_cost();
    switch (request) {
    case object_fields:
        require_arguments(2, 2);
        show_object(object_argument(sp, 2));
        break;
    case program_figures:
        require_arguments(2, 2);
        show_program(object_argument(sp, 2));
        break;
    case object_list_walk:
        require_arguments(1, 2);
        return replace_with_object(sp, walk_object_list(sp));
    case allocator_statistics:
        require_arguments(1, 1);
        print_memory_statistics();
        break;
    case status_report:
        require_arguments(2, 2);
        // Exactly two arguments are certain here, so `sp` is the second one. A 0 in its place is
        // accepted as an empty text, where string_argument would raise an error.
        return replace_with_truth(sp, show_driver_status(sp->is_zero() ? "" : string_argument(sp, 2)));
    default:
        raise_bad_argument(1);
    }
    // Requests that only print end here with 0; the list walk and the status report have returned
    // their own results.
    return replace_with_int(sp, 0);
}

} // namespace corvane
