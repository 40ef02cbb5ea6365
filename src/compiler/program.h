// A compiled file: one block with a header, the byte code and the tables, shared by all objects of that file.
//
// A program lists every function and variable that its objects have, inherited
// ones included. Code names them by their index in its own program; adding the
// offsets of the inherit entries that lead there gives the index in the object's.
//
// The variables of a virtually inherited program exist once, however many paths
// lead to it, so no sum of offsets finds them. They lie in front of all others,
// and a program has an entry that says where for every program that it inherits
// virtually, at any depth.
#pragma once

#include "compiler/byte_code.h"
#include "compiler/instructions.h"
#include "values/shared_strings.h"

#include <optional>
#include <span>

namespace corvane {

/// Flags in the high bits. Below them, for a function defined here, the offset of its header in the code; for an
/// inherited one, the index of the inherit entry; for a cross-defined one, the distance to the real entry.
using function_word = std::uint32_t;

inline constexpr function_word FUNC_INHERITED = 0x80000000;
inline constexpr function_word FUNC_STATIC = 0x40000000;
inline constexpr function_word FUNC_NOMASK = 0x20000000;
inline constexpr function_word FUNC_PRIVATE = 0x10000000;
inline constexpr function_word FUNC_PUBLIC = 0x08000000;
inline constexpr function_word FUNC_VARARGS = 0x04000000;       ///< on a variable: it has an initial value
inline constexpr function_word FUNC_VIRTUAL = 0x02000000;       ///< it came through a virtual inherit, at any depth
inline constexpr function_word FUNC_CROSS_DEFINED = 0x00080000; ///< only together with FUNC_INHERITED

// Known only while compiling.
inline constexpr function_word FUNC_HIDDEN = 0x800;
inline constexpr function_word FUNC_PROTOTYPE = 0x400;
inline constexpr function_word FUNC_UNDEFINED = 0x200;
inline constexpr function_word FUNC_TYPES_LOST = 0x100;

inline constexpr function_word code_offset_mask = 0x000fffff;
inline constexpr function_word inherit_index_mask = 0x0003ffff;
inline constexpr int cross_definition_bias = 0x20000;

struct program;

struct variable_entry {
    shared_string name;
    std::uint32_t flags; ///< the type code in the low byte, and the FUNC_ modifiers
};

constexpr bool has_initial_value(const variable_entry& variable)
{
    return (variable.flags & FUNC_VARARGS) != 0;
}

struct inherit_entry {
    ptr32<program> prog; ///< one reference
    std::uint16_t function_index_offset;

    /// Holds for the inherited program's variables that are not virtual in that program.
    std::uint16_t variable_index_offset : 14;

    std::uint16_t is_virtual : 1;

    /// No inherit statement of this program made the entry: it only places a virtual inherit from further down.
    std::uint16_t is_indirect : 1;
};

/// In prog_flags: an object of this program has a replace_program pending.
inline constexpr std::uint16_t P_REPLACE_PENDING = 1;

struct program {
    std::int32_t ref;
    ptr32<code_byte> code;
    ptr32<char> name;
    std::int32_t program_id;
    std::int32_t compiled_at;
    ptr32<std::uint8_t> line_table;
    ptr32<std::uint16_t> name_index; ///< the visible functions, sorted by the addresses of their names
    ptr32<function_word> function_table;
    ptr32<shared_string> string_table;
    ptr32<variable_entry> variable_table;
    ptr32<inherit_entry> inherit_table;
    std::int32_t total_size;
    std::uint16_t prog_flags;
    std::int16_t heart_beat_index;
    ptr32<type_code> arg_types;
    ptr32<std::uint16_t> arg_type_start;
    std::uint16_t program_size; ///< only the low 16 bits; the code ends where the line table begins
    std::uint16_t num_name_index;
    std::uint16_t num_funcs;
    std::uint16_t num_strings;
    std::uint16_t num_vars;
    std::uint16_t num_inherits;

    const char* c_name() const { return name; }
    std::span<std::uint16_t> visible_functions() const { return {name_index.get(), num_name_index}; }
    std::span<function_word> functions() const { return {function_table.get(), num_funcs}; }
    std::span<shared_string> strings() const { return {string_table.get(), num_strings}; }
    std::span<variable_entry> variables() const { return {variable_table.get(), num_vars}; }
    std::span<inherit_entry> inherits() const { return {inherit_table.get(), num_inherits}; }

    /// False for the code of a lambda or of an efun closure.
    bool contains(const code_byte* position) const { return position >= code.get() && position < line_table.get(); }
};

static_assert(sizeof(program) == 72 && sizeof(variable_entry) == 8 && sizeof(inherit_entry) == 8);

/// What lies around the place that a function word designates. Only a program's functions have a name and a type.
struct function_header {
    static constexpr int name_offset = -5;
    static constexpr int return_type_offset = -1;
    static constexpr int code_offset = 2;

    const code_byte* position;

    shared_string name() const { return read_operand<shared_string>(position + name_offset); }
    type_code return_type() const { return position[return_type_offset]; }
    int argument_count() const { return position[0]; }
    int local_count() const { return position[1]; }
    const code_byte* code() const { return position + code_offset; }

    /// Declared or called, but never given a body.
    bool is_undefined() const { return code()[0] == OP_ESCAPE && code()[1] == OP_UNDEF - first_escaped_instruction; }
};

/// Where a function really is, seen from the program in which the search began.
struct function_location {
    program* defined_in;
    function_header header;
    int function_offset;
    int variable_offset;
};

/// The entry that stands for the function at `index`: itself, unless it is cross-defined.
inline int follow_cross_definition(const program& prog, int index)
{
    constexpr function_word alias = FUNC_INHERITED | FUNC_CROSS_DEFINED;
    const function_word word = (&*prog.function_table)[index];
    return (word & alias) == alias ? index + static_cast<int>(word & inherit_index_mask) - cross_definition_bias
                                   : index;
}

/// The variable offset within `whole` of a program that it inherits virtually, at any depth.
int virtual_inherit_offset(const program& whole, const program& inherited);

/// Moves `place`, a program within `whole`, one step down through one of its inherit entries.
inline void enter_inherit(const program& whole, function_location& place, const inherit_entry& inherit)
{
    place.defined_in = &*inherit.prog;
    place.function_offset += inherit.function_index_offset;
    if (inherit.is_virtual) [[unlikely]]
        place.variable_offset = virtual_inherit_offset(whole, *inherit.prog);
    else
        place.variable_offset += inherit.variable_index_offset;
}

/// Follows cross-definitions and inherit entries from the function at `index` of `place`, a program within `whole`.
[[gnu::always_inline]] inline function_location locate_function_from(const program& whole, function_location place,
                                                                     int index)
{
    function_word word = (&*place.defined_in->function_table)[index];
    while ((word & FUNC_INHERITED) != 0) {
        if ((word & FUNC_CROSS_DEFINED) != 0) {
            index = follow_cross_definition(*place.defined_in, index);
        } else {
            const inherit_entry& inherit = (&*place.defined_in->inherit_table)[word & inherit_index_mask];
            index -= inherit.function_index_offset;
            enter_inherit(whole, place, inherit);
        }
        word = (&*place.defined_in->function_table)[index];
    }
    place.header = {&*place.defined_in->code + (word & code_offset_mask)};
    return place;
}

/// locate_function for a function that is not the program's own: out of line, so that the common case is short.
[[gnu::noinline]] function_location locate_function_elsewhere(program& whole, int index);

/// The function at `index` of an object whose program is `whole`.
[[gnu::always_inline]] inline function_location locate_function(program& whole, int index)
{
    const function_word word = (&*whole.function_table)[index];
    if ((word & FUNC_INHERITED) != 0) [[unlikely]]
        return locate_function_elsewhere(whole, index);
    return {&whole, {&*whole.code + (word & code_offset_mask)}, 0, 0};
}

/// What OP_CALL_EXPLICIT_INHERITED calls in an object whose program is `whole`. `caller` is the running program with
/// its two offsets in that object; the offsets of the answer count from the object's start as well.
inline function_location locate_inherited_function(const program& whole, function_location caller, int inherit_index,
                                                   int index)
{
    enter_inherit(whole, caller, (&*caller.defined_in->inherit_table)[inherit_index]);
    return locate_function_from(whole, caller, index);
}

/// The index of the visible function of that name.
std::optional<int> find_function_by_name(shared_string name, program& prog);

/// The order of the name index: by the bytes of the names' addresses, as they lie in memory.
constexpr std::uint32_t name_index_key(shared_string name)
{
    return __builtin_bswap32(static_cast<std::uint32_t>(name.offset()));
}

/// Where, among the variables of an object whose program is `whole`, the virtual variable `index` of `part` lies.
int virtual_variable_index(const program& whole, const program& part, int index);

/// The same for any variable of `part`, whose variable offset within `whole` is `part_offset`.
int variable_index_in_object(const program& whole, const program& part, int part_offset, int index);

/// Visits each string that the program holds a reference to, once for each reference.
void for_each_program_string(const program& prog, void (*visit)(shared_string));

struct program_statistics {
    std::int32_t count = 0;
    std::int32_t bytes = 0;
};

/// What is kept of all programs together. reset_compiler_state() gives it its first value again.
struct program_accounts {
    /// The programs that are in memory, for the status report. Whoever makes a program's block adds it; free_prog
    /// takes it off.
    program_statistics program_totals;

    /// The id given out last. No program has the id 0.
    std::int32_t last_program_id = 0;
};
inline program_accounts program_counts;

/// An id that no other program in memory has.
std::int32_t next_program_id();

/// For when the ids have run out: numbers all programs anew from 1, and leaves program_counts.last_program_id at the
/// last id that it gave. Defined beside the garbage collector.
void renumber_program_ids();

void reference_prog(program& prog, const char* reason);

/// Drops one reference, and frees the block with the last. What the block refers to (its name, strings and inherited
/// programs) is released too, unless an image in the swap file goes on holding it.
void free_prog(program& prog, bool free_everything);

} // namespace corvane
