/*
 * Packs the results of a finished parse into one block of memory: the program header, then its
 * tables. lay_out_program first has the parts gathered, and gives up there if errors have been
 * counted. The sizes then go into a header, a block of exactly that total is allocated, and the
 * parts are copied in behind the header. Sizing and copying walk the same list, for_each_part, so
 * the two cannot disagree about order or padding.
 */
#include "compiler/program_layout.h"

#include "compiler/compile_errors.h"
#include "compiler/compile_services.h"
#include "compiler/function_table.h"
#include "compiler/inheritance.h"
#include "compiler/line_table.h"
#include "compiler/program_strings.h"
#include "compiler/variable_table.h"
#include "lexer/pragmas.h"

#include <algorithm>

namespace corvane {
namespace {

// Holds the parts until the total size is known. The two spans look into tables that the compiler
// still owns, so nothing may be added to those tables between gathering and copying.
struct program_parts {
    std::vector<code_byte> code;
    std::vector<std::uint8_t> line_table;
    std::vector<std::uint16_t> name_index;
    std::vector<function_word> functions;
    std::span<const shared_string> strings;
    std::vector<variable_entry> variables;
    std::vector<inherit_entry> inherits;
    std::span<const type_code> argument_types;
    std::vector<std::uint16_t> argument_type_starts;
    int heart_beat_index = -1;
};

void gather_argument_types(program_parts& parts)
{
    parts.argument_types = all_argument_types();
    // Keeps each real start below no_argument_types, which marks a function without recorded
    // types.
    if (parts.argument_types.size() >= no_argument_types)
        stop_compiling("Program too large");
    for (int index = 0; index < function_count(); ++index) {
        const int start = function_at(index).argument_types.value_or(no_argument_types);
        parts.argument_type_starts.push_back(static_cast<std::uint16_t>(start));
    }
}

void gather_code(program_parts& parts)
{
    const std::span<const emitted_byte> code = emitted_code();
    parts.code.resize(code.size());
    std::transform(code.begin(), code.end(), parts.code.begin(), [](const emitted_byte& byte) { return byte.value; });

    line_number_table lines = encode_line_numbers(code);
    parts.line_table = std::move(lines.bytes);
    // Appended back to front, so the last file gets the lowest index: with 40 strings stored and
    // three files, the last becomes 40 and the first 42.
    std::for_each(lines.include_files.rbegin(), lines.include_files.rend(), append_prog_string);
}

program_parts gather_parts()
{
    // In this order: finishing the functions adds code, and the code's lines add strings.
    program_parts parts;
    parts.functions = finish_function_table();
    gather_code(parts);
    parts.strings = prog_strings();
    // The names of the include files come on top of the strings that were counted after the parse.
    if (parts.strings.size() > max_short_operand)
        print_compile_error("Too many strings");

    parts.name_index = make_name_index();
    parts.variables = make_variable_table();
    parts.inherits = make_inherit_table();
    if (pragmas.save_types_requested)
        gather_argument_types(parts);
    parts.heart_beat_index = find_heart_beat_index();
    if (parts.heart_beat_index > INT16_MAX)
        stop_compiling("Too many functions");
    return parts;
}

/// Calls `visit` with each of the header's addresses and the part that belongs there, in the order of the block.
template <typename Visit>
void for_each_part(program& header, const program_parts& parts, Visit visit)
{
    visit(header.code, std::span{parts.code});
    visit(header.line_table, std::span{parts.line_table});
    visit(header.name_index, std::span{parts.name_index});
    visit(header.function_table, std::span{parts.functions});
    visit(header.string_table, parts.strings);
    visit(header.variable_table, std::span{parts.variables});
    // Without inherits the address keeps the value it has in a fresh header.
    if (!parts.inherits.empty())
        visit(header.inherit_table, std::span{parts.inherits});
    if (pragmas.save_types_requested) {
        visit(header.arg_types, parts.argument_types);
        visit(header.arg_type_start, std::span{parts.argument_type_starts});
    }
}

// Rounds up to a multiple of the header's alignment, so that each part starts aligned. With an
// alignment of 8, 13 bytes become 16, and 16 stay 16.
std::size_t padded(std::size_t bytes)
{
    return (bytes + alignof(program) - 1) / alignof(program) * alignof(program);
}

program make_header(const program_parts& parts)
{
    program header{};
    header.compiled_at = compile_time();
    header.heart_beat_index = static_cast<std::int16_t>(parts.heart_beat_index);
    header.program_size = static_cast<std::uint16_t>(parts.code.size());
    header.num_name_index = static_cast<std::uint16_t>(parts.name_index.size());
    header.num_funcs = static_cast<std::uint16_t>(parts.functions.size());
    header.num_strings = static_cast<std::uint16_t>(parts.strings.size());
    header.num_vars = static_cast<std::uint16_t>(parts.variables.size());
    header.num_inherits = static_cast<std::uint16_t>(parts.inherits.size());
    header.total_size = sizeof header;
    // Only the sizes matter here; the addresses are filled in by copy_parts once the block exists.
    for_each_part(header, parts, [&header](auto&, auto part) { header.total_size += padded(part.size_bytes()); });
    return header;
}

void copy_parts(program& prog, const program_parts& parts)
{
    auto* next = reinterpret_cast<std::byte*>(&prog + 1);
    // Clears the gaps that padding leaves between the parts, so the whole block has defined
    // contents.
    std::fill_n(next, prog.total_size - sizeof prog, std::byte{});
    for_each_part(prog, parts, [&next]<typename T>(ptr32<T>& address, std::span<const T> part) {
        address = reinterpret_cast<T*>(next);
        std::copy(part.begin(), part.end(), address.get());
        next += padded(part.size_bytes());
    });
}

// The copied strings and inherit entries carry no references of their own until this runs. It
// reads them through the new program's addresses, so copy_parts must come first.
void reference_contents(const program& prog)
{
    for_each_program_string(prog, [](shared_string string) { reference_shared_string(string); });
    for (const inherit_entry& inherit : prog.inherits())
        ++inherit.prog->ref;
}

} // namespace

program* lay_out_program(const char* file_name)
{
    const program_parts parts = gather_parts();
    // Counts errors from the gathering too, such as too many strings. The program's block is not
    // allocated yet, so there is nothing to undo.
    if (compilation.compile_error_count > 0)
        return nullptr;

    const program header = make_header(parts);
    // Both allocations are made before either is handed to the program, so if one fails the other
    // is freed on return.
    owned_block<void> block{allocate_block(header.total_size)};
    owned_block<char> name{copy_string(file_name)};
    if (!block || !name) {
        stop_for_want_of_memory();
        return nullptr;
    }

    program& prog = *new (block.release()) program{header};
    prog.name = name.release();
    prog.program_id = next_program_id();
    copy_parts(prog, parts);
    reference_contents(prog);
    reference_prog(prog, "finish_compilation");
    ++program_counts.program_totals.count;
    program_counts.program_totals.bytes += prog.total_size;
    return &prog;
}

} // namespace corvane
