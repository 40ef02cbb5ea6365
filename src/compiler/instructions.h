// The instructions of the byte-code machine, as instruction_list.def declares them.
//
// Some efuns exist in one mode only and push the later codes along, so the two
// programs number their instructions differently. In the mode that lacks an
// instruction, its name stands for OP_NONE.
#pragma once

#include "compiler/type_codes.h"
#include "config/mode.h"

#include <array>
#include <optional>
#include <span>

namespace corvane {

/// Codes from here on are written as OP_ESCAPE and the rest.
inline constexpr int first_escaped_instruction = 256;

namespace instruction_numbering {

// The last column of a row.
inline constexpr bool both = true;
inline constexpr bool native = !compat_mode;
inline constexpr bool compat = compat_mode;

enum row {
#define INLINE(id, ...) ROW_##id,
#define WORKER(id, ...) ROW_##id,
#define EFUN(id, ...) ROW_##id,
#define ALIAS(id, ...) ROW_##id,
#include "compiler/instruction_list.def"
};

inline constexpr bool row_exists[] = {
#define INLINE(id, name, arguments, mode, ...) mode,
#define WORKER(...) both,
#define EFUN(id, name, fewest, most, last, result, types, mode) mode,
#define ALIAS(...) both,
#include "compiler/instruction_list.def"
};

inline constexpr auto codes = [] {
    std::array<int, std::size(row_exists)> result{};
    int next = 0;
    for (std::size_t index = 0; index < result.size(); ++index) {
        if (index == ROW_PROTECTED_EXTRACT_LVALUE)
            next = first_escaped_instruction;
        result[index] = row_exists[index] ? next++ : 0;
    }
    return result;
}();

} // namespace instruction_numbering

enum instruction : std::int16_t {
    OP_NONE = 0,
#define NUMBERED(id) OP_##id = instruction_numbering::codes[instruction_numbering::ROW_##id],
#define INLINE(id, ...) NUMBERED(id)
#define WORKER(id, ...) NUMBERED(id)
#define EFUN(id, ...) NUMBERED(id)
#define ALIAS(id, ...) NUMBERED(id)
#include "compiler/instruction_list.def"
#undef NUMBERED
};

inline constexpr int instruction_count = instruction_numbering::codes.back() + 1;

static_assert(OP_ESCAPE == 89 && OP_WRITE_FILE == (compat_mode ? 221 : 222) && OP_WIZLIST_INFO == 337);

/// The max_args of an efun that takes any number of arguments.
inline constexpr int any_count = -1;

struct instruction_entry {
    static constexpr int max_typed_arguments = 3;
    static constexpr int max_alternatives = 4;

    std::int16_t max_args = 0;
    std::int16_t min_args = 0;
    instruction default_instruction = OP_NONE; ///< pushes the last argument when a call leaves it out
    type_code return_type = TYPE_UNKNOWN;
    instruction compiles_to = OP_NONE; ///< the row's own code, unless it is an alias
    bool is_efun = false;
    const char* name = nullptr; ///< null in a row without an instruction
    std::array<std::array<type_code, max_alternatives>, max_typed_arguments> argument_types{};

    /// Whether a byte with the number of arguments follows the instruction.
    constexpr bool has_count_byte() const { return min_args != max_args; }

    /// The types that the compiler accepts for the argument at `index`, counted from 0.
    std::span<const type_code> accepted_types(int index) const;
};

extern const std::array<instruction_entry, instruction_count> instruction_table;

/// The name of the row, or "<OTHER n>" in a buffer that the next call overwrites.
const char* instruction_name(int code);

/// The instruction that stands in for an efun called with fewer arguments than its row asks for.
std::optional<instruction> efun_code_for_arg_count(instruction efun, int count);

/// Forgets the last name made up for a code without a row, as at program start.
void reset_instruction_names();

} // namespace corvane
