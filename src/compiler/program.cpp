/*
 * Looks up functions and variables in compiled programs, counts the references to programs and
 * gives out their ids. Lookups by index turn a program's own numbering into that of the whole
 * object, with virtual variables found through the entries of the outermost program. When the last
 * reference goes, free_prog takes the program off the totals and then frees its block, either
 * alone or with everything that it refers to.
 */
#include "compiler/program.h"

#include "values/check.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/wrapping.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace corvane {
namespace {

/// True when that was the last reference.
bool drop_reference(program& prog)
{
    CHECK(prog.ref > 0);
    if (--prog.ref > 0)
        return false;
    if (debugging.level > 0)
        std::printf("free_prog: %s\n", prog.c_name());
    if (prog.ref < 0)
        fatal_error("Negative ref count for prog ref.\n");
    // This has to happen while the block still exists, because total_size is read from it.
    --program_counts.program_totals.count;
    program_counts.program_totals.bytes -= prog.total_size;
    return true;
}

/// A loop, because a chain of inherits can be made as long as memory allows.
void free_with_inherited_programs(program& first)
{
    // Each program on the list has already lost its last reference, so none gets there twice. If
    // two entries inherit the same program and hold its only 2 references, the first drop leaves 1
    // and the second puts it on the list.
    std::vector<program*> unreferenced{&first};
    while (!unreferenced.empty()) {
        program& prog = *unreferenced.back();
        unreferenced.pop_back();
        // Strings, inherits and name are all reached through the block, so the block itself goes
        // last.
        for_each_program_string(prog, release_shared_string);
        for (const inherit_entry& inherit : prog.inherits()) {
            if (drop_reference(*inherit.prog))
                unreferenced.push_back(inherit.prog);
        }
        free_block(prog.name);
        free_block(&prog);
    }
}

} // namespace

std::optional<int> find_function_by_name(shared_string name, program& prog)
{
    const auto key_of = [&prog](int index) { return name_index_key(locate_function(prog, index).header.name()); };
    const auto visible = prog.visible_functions();
    const std::uint32_t key = name_index_key(name);
    // The index is sorted by the same key, so this finds the first function whose key is not below
    // the wanted one. It may be past the end or belong to another name, hence the test that
    // follows.
    const auto found =
        std::partition_point(visible.begin(), visible.end(), [&](int index) { return key_of(index) < key; });
    if (found == visible.end() || key_of(*found) != key)
        return std::nullopt;
    return *found;
}

int virtual_inherit_offset(const program& whole, const program& inherited)
{
    // One level is enough, because the outermost program has an entry for each program inherited
    // virtually further down.
    for (const inherit_entry& inherit : whole.inherits()) {
        if (inherit.is_virtual && inherit.prog.get() == &inherited)
            return inherit.variable_index_offset;
    }
    fatal_error("%s has no place for the variables of %s.\n", whole.c_name(), inherited.c_name());
}

int virtual_variable_index(const program& whole, const program& part, int index)
{
    // The entries are in the order of their variables, so the first that ends behind the variable has it.
    for (const inherit_entry& inherit : part.inherits()) {
        // Suppose part has virtual entries at 0 with 3 variables and at 3 with 2. Index 4 fails 4
        // < 3 and passes 4 < 5; if whole keeps that program at 10, the result is 10 + 4 - 3 = 11.
        if (inherit.is_virtual && index < inherit.variable_index_offset + inherit.prog->num_vars)
            return virtual_inherit_offset(whole, *inherit.prog) + index - inherit.variable_index_offset;
    }
    fatal_error("Variable %d of %s is not virtual.\n", index, part.c_name());
}

int variable_index_in_object(const program& whole, const program& part, int part_offset, int index)
{
    const bool is_virtual = (part.variables()[index].flags & FUNC_VIRTUAL) != 0;
    // A variable that is not virtual moves with its program: index 4 of a part at offset 20 is 24.
    return is_virtual ? virtual_variable_index(whole, part, index) : part_offset + index;
}

void for_each_program_string(const program& prog, void (*visit)(shared_string))
{
    for (const function_word word : prog.functions()) {
        // The name of an inherited function belongs to the program that defines it. Variable names
        // are visited for inherited variables too, since each entry holds its own reference.
        if ((word & FUNC_INHERITED) == 0)
            visit(function_header{prog.code.get() + (word & code_offset_mask)}.name());
    }
    for (const shared_string string : prog.strings())
        visit(string);
    for (const variable_entry& variable : prog.variables())
        visit(variable.name);
}

std::int32_t next_program_id()
{
    // The ids run through the negative numbers after the largest positive one, so after -1 comes
    // 0, which is not allowed. The last id is read again below because renumbering changes it:
    // after 40 programs were renumbered, the next id is 41.
    if (wrapping_add(program_counts.last_program_id, 1) == 0)
        renumber_program_ids();
    program_counts.last_program_id = wrapping_add(program_counts.last_program_id, 1);
    return program_counts.last_program_id;
}

void reference_prog(program& prog, const char* reason)
{
    ++prog.ref;
    if (debugging.level > 0)
        std::printf("reference_prog: %s ref %d (%s)\n", prog.c_name(), prog.ref, reason);
}

void free_prog(program& prog, bool free_everything)
{
    if (!drop_reference(prog))
        return;
    // When only the block is freed, the inherited programs keep the references counted for this
    // one.
    if (free_everything)
        free_with_inherited_programs(prog);
    else
        free_block(&prog);
}

function_location locate_function_elsewhere(program& whole, int index)
{
    // The search starts at the object's own program, so both offsets begin at 0 and grow on the
    // way down.
    return locate_function_from(whole, {&whole, {}, 0, 0}, index);
}

} // namespace corvane
