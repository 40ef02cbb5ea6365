/*
 * Collects the string constants of the program being compiled and gives each its index.
 * store_prog_string finds a text again through a map, while append_prog_string makes a new entry
 * each time; both leave one reference per entry, which forget_prog_strings gives back. Joined
 * literals build up in a separate buffer and become a shared string only in joined_string.
 */
#include "compiler/program_strings.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"

#include <string>
#include <unordered_map>

namespace corvane {
namespace {

struct string_table {
    std::vector<shared_string> strings;
    std::unordered_map<std::int32_t, int> index_by_offset;
    std::string joined_text;
    shared_string joined;
};

string_table table;

void release_joined_string()
{
    if (table.joined)
        release_shared_string(std::exchange(table.joined, {}));
}

} // namespace

stored_string store_prog_string(shared_string string)
{
    // The size is read before the append, so it is the index the new string will get: 5 when five
    // are stored.
    const auto [entry, added] = table.index_by_offset.try_emplace(string.offset(), table.strings.size());
    if (added)
        append_prog_string(string);
    return {entry->second, added};
}

void retract_last_string()
{
    // Needs a table that is not empty, and reads the offset while the entry still holds its
    // reference.
    table.index_by_offset.erase(table.strings.back().offset());
    release_shared_string(table.strings.back());
    table.strings.pop_back();
}

void append_prog_string(shared_string string)
{
    table.strings.push_back(reference_shared_string(string));
}

std::span<const shared_string> prog_strings()
{
    return table.strings;
}

void begin_joined_string(shared_string first)
{
    table.joined_text = first.view();
}

void extend_joined_string(shared_string next)
{
    if (std::ssize(table.joined_text) > allocator.max_malloced)
        stop_for_want_of_memory();
    else
        table.joined_text += next.view();
}

shared_string joined_string()
{
    // The table holds a reference to one constant at a time, so the former one goes first.
    release_joined_string();
    table.joined = share_string(table.joined_text);
    if (table.joined)
        return table.joined;
    stop_for_want_of_memory();
    return shared_strings.substitute;
}

void forget_prog_strings()
{
    for (const shared_string string : table.strings)
        release_shared_string(string);
    release_joined_string();
    const string_table discarded = std::exchange(table, {});
}

void reset_program_strings()
{
    table = {};
}

} // namespace corvane
