// Remembers what a name means in a program, also when it means nothing.
//
// A slot is chosen by the program's id and the address of the name's text, so
// finding it costs no look at the text. Ids are never given out twice (a program
// gets a new one when it is swapped in), so the entries of a program that has
// gone can stay until they are overwritten.
#pragma once

#include "compiler/program.h"

namespace corvane {

struct apply_cache_entry {
    std::int32_t program_id; ///< no program has the id 0
    bool is_static;
    const char* name;           ///< the function's own shared string; without a function, a block that the entry owns
    function_location function; ///< `defined_in` is null when the program has no such function
};

inline constexpr int apply_cache_bits = 10;

/// The apply cache, with its figures. reset_interpreter_state() gives it its first value again.
struct apply_cache_table {
    /// For the status report. They wrap.
    std::uint32_t hits = 0;
    std::uint32_t misses = 0;

    apply_cache_entry cache[1 << apply_cache_bits]{};
};
inline apply_cache_table apply_lookups;

/// Searches the program, and writes the outcome into `entry`.
void fill_apply_cache_entry(apply_cache_entry& entry, const char* name, program& prog);

/// Forgets every lookup; for when program ids are given out anew.
void flush_apply_cache();

/// The count phase of a collection.
void apply_cache_gc_count_refs();

/// Good until the next lookup.
inline const apply_cache_entry& look_up_function(const char* name, program& prog)
{
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(name) - arena_origin());
    const auto hash = address ^ static_cast<std::uint32_t>(prog.program_id) ^ (address >> apply_cache_bits);
    apply_cache_entry& entry = apply_lookups.cache[hash % std::size(apply_lookups.cache)];
    if (entry.program_id == prog.program_id && (entry.name == name || std::strcmp(entry.name, name) == 0))
        ++apply_lookups.hits;
    else
        fill_apply_cache_entry(entry, name, prog);
    return entry;
}

} // namespace corvane
