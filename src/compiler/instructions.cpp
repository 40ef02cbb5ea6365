/*
 * Builds the instruction table at compile time by including the declaration list with macros that
 * turn its rows into entries, parsing the type strings on the way. At run time the table is only
 * read, for names and accepted argument types. A code whose entry has no name gets one written
 * into a single shared buffer, the only mutable state here.
 */
#include "compiler/instructions.h"

#include <algorithm>
#include <cstdio>

namespace corvane {
namespace {

/// What instruction_name gives for a code that names no row.
struct instruction_name_buffer {
    // Sized for the lowest int, the longest number that can be written, plus the closing null that
    // sizeof counts.
    char other[sizeof "<OTHER -2147483648>"]{};
};
instruction_name_buffer instruction_names;

/// Cuts the text before the first `separator` off the front of `text`.
constexpr std::string_view take_until(std::string_view& text, std::string_view separator)
{
    const std::string_view head = text.substr(0, text.find(separator));
    // Without a separator `head` is the whole text, and the min keeps the removal from passing the
    // end.
    text.remove_prefix(std::min(text.size(), head.size() + separator.size()));
    return head;
}

// Strips one suffix per call, so `T*&` gives TYPE_REFERENCE, then TYPE_ARRAY, then the code of
// `T`. An unknown name runs past the end of basic_type_names, where at() fails and so stops the
// compile-time evaluation.
constexpr type_code parse_type(std::string_view text)
{
    if (text.ends_with('*'))
        return TYPE_ARRAY | parse_type(text.substr(0, text.size() - 1));
    if (text.ends_with('&'))
        return TYPE_REFERENCE | parse_type(text.substr(0, text.size() - 1));
    type_code code = 0;
    while (basic_type_names.at(code) != text)
        ++code;
    return code;
}

constexpr instruction_entry operator_row(instruction code, const char* name, std::int16_t closure_arguments)
{
    return {.max_args = closure_arguments,
            .min_args = closure_arguments,
            .return_type = closure_arguments != 0 ? TYPE_MIXED : TYPE_UNKNOWN,
            .compiles_to = code,
            .name = name};
}

constexpr instruction_entry efun_row(instruction code, const char* name, std::int16_t fewest, std::int16_t most,
                                     instruction last, std::string_view result, std::string_view types)
{
    instruction_entry row{most, fewest, last, parse_type(result), code, true, name};
    // With `a|b, c` the first argument gets two alternatives and the second gets one. A fourth
    // argument or a fifth alternative fails in at(), so the two limits have to grow with the list.
    for (std::size_t argument = 0; !types.empty(); ++argument) {
        std::string_view alternatives = take_until(types, ", ");
        for (std::size_t index = 0; !alternatives.empty(); ++index)
            row.argument_types.at(argument).at(index) = parse_type(take_until(alternatives, "|"));
    }
    return row;
}

constexpr auto make_instruction_table()
{
    using namespace instruction_numbering;
    std::array<instruction_entry, instruction_count> table{};
    // An instruction that the mode lacks has code 0, so entering its row would overwrite the entry
    // of that code.
    const auto enter = [&](instruction code, bool exists, const instruction_entry& entry) {
        if (exists)
            table.at(code) = entry;
    };
#define INLINE(id, name, arguments, mode, ...) enter(OP_##id, mode, operator_row(OP_##id, name, arguments));
#define WORKER(id, name, arguments, ...) enter(OP_##id, both, operator_row(OP_##id, name, arguments));
#define EFUN(id, name, fewest, most, last, result, types, mode)                                                        \
    enter(OP_##id, mode, efun_row(OP_##id, #name, fewest, most, OP_##last, result, types));
#define ALIAS(id, name, target, count, result, types)                                                                  \
    enter(OP_##id, both, efun_row(OP_##target, #name, count, count, OP_NONE, result, types));
#include "compiler/instruction_list.def"
    return table;
}

} // namespace

constexpr std::array<instruction_entry, instruction_count> instruction_table = make_instruction_table();

std::span<const type_code> instruction_entry::accepted_types(int index) const
{
    if (index >= max_typed_arguments)
        return {};
    const auto& types = argument_types[index];
    // Used slots come first, so the first TYPE_UNKNOWN ends them; a row with all four in use is
    // given whole.
    return {types.begin(), std::find(types.begin(), types.end(), TYPE_UNKNOWN)};
}

const char* instruction_name(int code)
{
    if (const char* name = instruction_table[code].name)
        return name;
    std::snprintf(instruction_names.other, sizeof instruction_names.other, "<OTHER %d>", code);
    return instruction_names.other;
}

std::optional<instruction> efun_code_for_arg_count(instruction efun, int count)
{
    if (efun == OP_EXTRACT && count == 2)
        return OP_EXTRACT2;
    if (efun == OP_EXTRACT && count == 1)
        return OP_EXTRACT1;
    // Unlike the cases above, this one ignores `count`.
    if (efun == OP_PREVIOUS_OBJECT)
        return OP_PREVIOUS_OBJECT0;
    return std::nullopt;
}

void reset_instruction_names()
{
    instruction_names = {};
}

} // namespace corvane
