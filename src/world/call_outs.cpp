#include "world/call_outs.h"

#include "interpreter/apply.h"
#include "interpreter/closure.h"
#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/trace.h"
#include "values/array.h"
#include "values/check.h"
#include "values/gc_services.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "world/call_out_index.h"
#include "world/driver_clock.h"
#include "world/main_loop.h"

#include <algorithm>
#include <new>

namespace corvane {

/// Holds one reference to everything in it.
struct call_out_entry {
    std::int32_t delta = 0;         ///< seconds after the entry before; for the first, after last_run_time
    svalue function = int_value(0); ///< a shared string or a closure
    ptr32<object> named_in;         ///< whose function the string names; null for a closure
    svalue argument = int_value(0); ///< the only one; or a T_LVALUE: a block of as many as its subtype says
    ptr32<call_out_entry> next;
    ptr32<object> command_giver;

    bool has_argument_block() const { return argument.type == T_LVALUE; }

    /// Never empty: a call_out that was made without arguments has the one argument 0.
    std::span<svalue> arguments()
    {
        if (has_argument_block())
            return {&argument.as<svalue>(), static_cast<std::size_t>(argument.subtype)};
        return {&argument, 1};
    }

    object& owner() const { return named_in ? *named_in : *closure_object(function); }
};

static_assert(sizeof(call_out_entry) == 32);

namespace {

constexpr int entries_per_block = 20;

/// The pending call_outs in due order, and the entries that wait to be used.
struct call_out_queue {
    ptr32<call_out_entry> list;
    ptr32<call_out_entry> pool;
    int allocated_entries = 0;

    std::int32_t last_run_time = 0;

    /// The index's number for the second from which the first entry's delta counts. An entry falls due in this plus
    /// its own delta and those before it, a number that stays while it waits: the seconds that pass come off the first
    /// delta and are added here.
    std::int64_t list_start = 0;
};
call_out_queue call_outs;

/// Overdue entries have negative deltas, so a distance to one may not fit.
std::int32_t clamp_seconds(std::int64_t seconds)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX));
}

void return_to_pool(call_out_entry& entry)
{
    entry.next = std::exchange(call_outs.pool, &entry);
}

void ensure_pooled_entry()
{
    if (call_outs.pool)
        return;
    auto* block = static_cast<call_out_entry*>(allocate_permanent_block(entries_per_block * sizeof(call_out_entry)));
    if (!block)
        raise_out_of_memory();
    for (int index = 0; index < entries_per_block; ++index)
        return_to_pool(*new (block + index) call_out_entry);
    call_outs.allocated_entries += entries_per_block;
}

call_out_entry& take_pooled_entry()
{
    call_out_entry& entry = *call_outs.pool;
    call_outs.pool = entry.next;
    return entry = {};
}

void free_entry(call_out_entry& entry)
{
    release_values(entry.arguments());
    if (entry.has_argument_block())
        free_block(entry.arguments().data());
    release_value(entry.function);
    if (entry.named_in)
        release_object(*entry.named_in);
    if (entry.command_giver)
        release_object(*entry.command_giver);
    return_to_pool(entry);
}

/// Behind the last entry due before it, and so before those due in the same second. Needs a reserved second.
void insert_entry(call_out_entry& entry, std::int32_t delay)
{
    const std::int64_t due = call_outs.list_start + delay;
    const second_search place = search_second(due);
    ptr32<call_out_entry>& link = place.last_before ? place.last_before->next : call_outs.list;
    const std::int64_t start = place.last_before ? place.before : call_outs.list_start;
    entry.delta = clamp_seconds(due - start);
    entry.next = std::exchange(link, &entry);
    if (entry.next)
        entry.next->delta -= entry.delta;
    // A clamped delta puts it into a second of its own, earlier than it asked for.
    if (const std::int64_t second = start + entry.delta; second != due || !place.found)
        add_due_second(second, entry);
}

/// Takes the entry at `link`, which falls due in `second`, out of the list and the index. The entries behind it keep
/// their times.
call_out_entry& unlink_entry(ptr32<call_out_entry>& link, call_out_entry* before, std::int64_t second)
{
    call_out_entry& entry = *link;
    if (last_due_in(second) == &entry) {
        if (before && entry.delta == 0)
            set_last_due_in(second, *before);
        else
            remove_due_second(second);
    }
    link = entry.next;
    if (link) {
        const std::int64_t delta = std::int64_t{link->delta} + entry.delta;
        link->delta = clamp_seconds(delta);
        // Only ever far in the future: the entries of that second now fall due earlier, though still after `before`.
        if (link->delta != delta)
            renumber_due_second(second - entry.delta + delta, second - entry.delta + link->delta);
    }
    return entry;
}

struct list_position {
    ptr32<call_out_entry>* link;
    call_out_entry* before;
    std::int64_t second;
    std::int32_t seconds_left;
};

std::optional<list_position> find_entry(const object& owner, std::string_view function)
{
    const shared_string name = find_shared_string(function);
    std::int32_t seconds = 0;
    std::int64_t second = call_outs.list_start;
    call_out_entry* before = nullptr;
    for (ptr32<call_out_entry>* link = &call_outs.list; *link; link = &(*link)->next) {
        seconds = wrapping_add(seconds, (*link)->delta);
        second += (*link)->delta;
        if ((*link)->named_in == &owner && (*link)->function.as_shared() == name)
            return list_position{link, before, second, seconds};
        before = *link;
    }
    return std::nullopt;
}

/// Moves the arguments into the form of call_out_entry::argument. When it raises they are still in their slots.
svalue pack_arguments(std::span<svalue> arguments)
{
    for (svalue& argument : arguments) {
        if (argument.type == T_LVALUE)
            release_value(take_value(argument));
        argument = place_value(take_value(argument));
    }
    if (arguments.size() < 2)
        return arguments.empty() ? int_value(0) : take_value(arguments[0]);
    auto* block = static_cast<svalue*>(allocate_block_or_raise(arguments.size_bytes()));
    std::transform(arguments.begin(), arguments.end(), block, take_value);
    return {T_LVALUE, static_cast<std::int16_t>(arguments.size()), arena_offset(block)};
}

void make_call(call_out_entry& entry)
{
    const std::span<svalue> arguments = entry.arguments();
    reserve_stack(arguments.size());
    for (svalue& argument : arguments)
        clear_if_destructed(push_value(take_value(argument)));

    const int count = static_cast<int>(arguments.size());
    if (entry.named_in) {
        apply_function(entry.function.c_str(), *entry.named_in, count);
    } else {
        call_closure(entry.function, count);
        pop_value();
    }
}

/// All call_outs of one user that run in the same second share one evaluation budget.
void run_entry(call_out_entry& entry)
{
    object& owner = entry.owner();
    this_job.current_object = &owner;
    acting.command_giver = if_alive(entry.command_giver) ? entry.command_giver.get() : living_behind(owner);
    tracing.active_bits = trace_flags_of(acting.command_giver);
    tracing.call_depth = 0;

    wizlist_entry& user = owner.uid ? *owner.uid : default_wizlist_entry;
    reset_eval_cost(user.call_out_second == world_clock.driver_time ? user.call_out_budget : evaluation.initial_cost);
    user.call_out_second = world_clock.driver_time;
    if (!run_isolated_job([&] { make_call(entry); }))
        write_debug_log("Error in call out.\n");
    user.call_out_budget = evaluation.cost;
}

/// An entry whose function is a closure is listed even when it will never run.
bool is_listed(const call_out_entry& entry)
{
    return !entry.named_in || !entry.named_in->destructed();
}

array& describe_entry(call_out_entry& entry, std::int32_t seconds_left)
{
    constexpr int fixed_items = 3;
    const std::span<svalue> arguments = entry.arguments();
    owned_array items{allocate(fixed_items + std::ssize(arguments))};
    items[0] = new_object_value(entry.named_in);
    items[1] = copy_value(entry.function);
    items[2] = int_value(seconds_left);
    std::transform(arguments.begin(), arguments.end(), &items[fixed_items], fetch_value);
    return items.take();
}

int count_entries(bool (*counts)(const call_out_entry&))
{
    int count = 0;
    for (const call_out_entry* entry = call_outs.list; entry; entry = entry->next)
        count += counts(*entry) ? 1 : 0;
    return count;
}

} // namespace

void schedule_call_out(object& owner, svalue& function, std::int32_t delay, std::span<svalue> arguments)
{
    const bool is_named = function.type == T_STRING;
    if (is_named)
        make_string_shared(function);
    ensure_pooled_entry();
    reserve_due_second();
    const svalue argument = pack_arguments(arguments);

    call_out_entry& entry = take_pooled_entry();
    entry.function = take_value(function);
    entry.named_in = is_named ? &reference_object(owner) : nullptr;
    entry.argument = argument;
    entry.command_giver = acting.command_giver ? &reference_object(*acting.command_giver) : nullptr;
    insert_entry(entry, std::max(delay, 1));
}

std::optional<std::int32_t> find_call_out(const object& owner, std::string_view function)
{
    const auto found = find_entry(owner, function);
    return found ? std::optional{found->seconds_left} : std::nullopt;
}

std::optional<std::int32_t> remove_call_out(const object& owner, std::string_view function)
{
    const auto found = find_entry(owner, function);
    if (!found)
        return std::nullopt;
    free_entry(unlink_entry(*found->link, found->before, found->second));
    return found->seconds_left;
}

array& call_out_info()
{
    owned_array result{allocate(count_entries(is_listed))};
    int index = 0;
    std::int32_t seconds = 0;
    for (call_out_entry* entry = call_outs.list; entry; entry = entry->next) {
        seconds = wrapping_add(seconds, entry->delta);
        if (is_listed(*entry))
            result[index++] = array_value(describe_entry(*entry, seconds));
    }
    return result.take();
}

void run_due_call_outs()
{
    const std::int32_t elapsed = call_outs.last_run_time == 0 ? 0 : world_clock.driver_time - call_outs.last_run_time;
    call_outs.last_run_time = world_clock.driver_time;
    if (call_outs.list) {
        call_outs.list->delta -= elapsed;
        call_outs.list_start += elapsed;
    }
    while (call_outs.list && call_outs.list->delta <= 0) {
        call_out_entry& entry = unlink_entry(call_outs.list, nullptr, call_outs.list_start + call_outs.list->delta);
        if (!entry.owner().destructed())
            run_entry(entry);
        free_entry(entry);
    }
}

int call_out_status(bool verbose)
{
    const int bytes = call_outs.allocated_entries * static_cast<int>(sizeof(call_out_entry));
    const int length = count_entries([](const call_out_entry&) { return true; });
    if (verbose) {
        add_message("\nCall out information:\n");
        add_message("---------------------\n");
        add_message("Number of allocated call outs: %8d, %8d bytes\n", call_outs.allocated_entries, bytes);
        add_message("Current length: %d\n", length);
    } else {
        add_message("call out:\t\t\t%8d %8d (current length %d)\n", call_outs.allocated_entries, bytes, length);
    }
    return bytes;
}

void check_call_out_list()
{
    int entries = 0;
    for (const call_out_entry* entry = call_outs.list; entry && entries <= call_outs.allocated_entries;
         entry = entry->next) {
        const bool is_named = entry->function.type == T_STRING;
        CHECK(is_named ? entry->function.subtype == STR_SHARED && entry->named_in
                       : entry->function.type == T_CLOSURE && !entry->named_in);
        // Only the first may be overdue.
        CHECK(entries++ == 0 || entry->delta >= 0);
    }
    for (const call_out_entry* entry = call_outs.pool; entry && entries <= call_outs.allocated_entries;
         entry = entry->next)
        ++entries;
    // The one that is being run is in neither list.
    CHECK(entries == call_outs.allocated_entries || entries == call_outs.allocated_entries - 1);
}

void drop_destructed_call_outs()
{
    std::int64_t second = call_outs.list_start;
    call_out_entry* before = nullptr;
    for (ptr32<call_out_entry>* link = &call_outs.list; *link;) {
        const std::int64_t due = second + (*link)->delta;
        if ((*link)->owner().destructed()) {
            free_entry(unlink_entry(*link, before, due));
        } else {
            second = due;
            before = *link;
            link = &before->next;
        }
    }
}

void clear_call_out_refs()
{
    for (call_out_entry* entry = call_outs.list; entry; entry = entry->next) {
        gc_clear_values({&entry->function, 1});
        gc_clear_values(entry->arguments());
        gc_clear_object(entry->command_giver);
    }
}

void count_call_out_refs()
{
    for (call_out_entry* entry = call_outs.list; entry; entry = entry->next) {
        gc_count_values({&entry->function, 1});
        gc_count_values(entry->arguments());
        if (entry->has_argument_block())
            gc_mark_block(entry->arguments().data());
        entry->named_in = gc_count_object(entry->named_in);
        entry->command_giver = gc_count_object(entry->command_giver);
    }
}

void reset_call_outs()
{
    call_outs = {};
}

} // namespace corvane
