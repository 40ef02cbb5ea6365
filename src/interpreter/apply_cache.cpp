#include "interpreter/apply_cache.h"

#include "interpreter/eval_cost.h"
#include "interpreter/frames.h"
#include "values/gc_services.h"

namespace corvane {
namespace {

/// The copies outlive every collection, so the cache must not be a place to park megabytes.
constexpr std::size_t longest_name_to_copy = 256;

bool owns_name(const apply_cache_entry& entry)
{
    return !entry.function.defined_in && entry.name;
}

std::optional<int> search_program(std::string_view name, program& prog)
{
    // Every function's name is a shared string.
    const shared_string shared = find_shared_string(name);
    if (!shared)
        return std::nullopt;
    ++evaluation.cost;
    return find_function_by_name(shared, prog);
}

} // namespace

void fill_apply_cache_entry(apply_cache_entry& entry, const char* name, program& prog)
{
    ++apply_lookups.misses;
    const std::string_view text = name;
    const auto index = search_program(text, prog);
    // The call is refused before anything is written, so the slot keeps what it had.
    if (index)
        check_call_depth();

    if (owns_name(entry))
        free_block(const_cast<char*>(entry.name));
    entry = {};
    if (index) {
        entry.is_static = (prog.functions()[*index] & FUNC_STATIC) != 0;
        entry.function = locate_function(prog, *index);
        entry.name = entry.function.header.name().c_str();
    } else if (text.size() <= longest_name_to_copy) {
        entry.name = copy_string(text);
    }
    if (entry.name)
        entry.program_id = prog.program_id;
}

void flush_apply_cache()
{
    for (apply_cache_entry& entry : apply_lookups.cache)
        entry.program_id = 0;
}

void apply_cache_gc_count_refs()
{
    for (const apply_cache_entry& entry : apply_lookups.cache) {
        if (owns_name(entry))
            gc_mark_block(entry.name);
    }
}

} // namespace corvane
