/*
 * Carries out switches, finds the function of an inherited call, and handles the instructions that
 * stop, trace or refuse execution. A switch takes its key off the stack, notes the break address
 * and then searches a sorted table in the byte code, whose offsets all count from the flag byte.
 * The functions share the registers in `machine`, which must be up to date before any of them is
 * called.
 */
#include "interpreter/control_instructions.h"

#include "interpreter/efun_arguments.h"
#include "interpreter/trace.h"

namespace corvane {
namespace {

// Views the table in place, without copying it. Entries must be in ascending order of key. A range
// takes two neighbouring entries: the lower bound, with opens_range as its target, and then the
// upper bound with the real target.
class switch_table {
public:
    explicit switch_table(const code_byte* flag_byte)
        : entries_{flag_byte + read_operand<std::uint16_t>(flag_byte + switch_layout::table_offset)},
          end_{flag_byte + read_operand<std::uint16_t>(flag_byte + switch_layout::end_offset)}
    {
    }

    int size() const { return static_cast<int>(end_ - entries_) / switch_layout::entry_size; }
    std::int32_t key(int index) const { return read_operand<std::int32_t>(entry(index)); }
    int target(int index) const { return read_operand<std::uint16_t>(entry(index) + switch_layout::entry_target); }
    bool opens_range(int index) const { return target(index) == switch_layout::opens_range; }

    /// The first entry whose key is not below `wanted`, or size().
    int lower_bound(std::int32_t wanted) const
    {
        // Entries before `low` have smaller keys, and those from `high` on do not. With keys 10,
        // 20, 30 and 20 wanted, `high` drops to 1, then `low` rises to 1, the result.
        int low = 0;
        for (int high = size(); low < high;) {
            const int middle = (low + high) / 2;
            if (key(middle) < wanted)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

private:
    const code_byte* entry(int index) const { return entries_ + index * switch_layout::entry_size; }

    const code_byte* entries_;
    const code_byte* end_;
};

/// The key of a text that is no shared string, and so no label: shared strings lie at even offsets.
constexpr std::int32_t unknown_text_key = 1;

std::int32_t string_switch_key(const svalue& string)
{
    const shared_string label = string.subtype == STR_SHARED ? string.as_shared() : find_shared_string(string.text());
    return label ? label.offset() : unknown_text_key;
}

std::int32_t take_switch_key(const code_byte* flag_byte)
{
    const bool on_numbers = (*flag_byte & switch_layout::numeric_flag) == switch_layout::numeric_flag;
    if (*flag_byte == UINT8_MAX)
        fatal_error("unsupported switch table format.\n");
    static_assert(switch_layout::zero_key == 0);
    if (value_stack_top.sp->type == T_INT && (on_numbers || value_stack_top.sp->is_zero()))
        return take_top_value().payload;
    if (on_numbers || value_stack_top.sp->type != T_STRING) {
        // raise_bad_argument takes the instruction's name from the frame, so it has to be set
        // first.
        machine.control_sp->efun = OP_SWITCH;
        raise_bad_argument(1);
    }
    // The key is worked out before the pop, which may release the string.
    const std::int32_t key = string_switch_key(*value_stack_top.sp);
    pop_value();
    return key;
}

const code_byte* find_switch_case(const code_byte* flag_byte, std::int32_t key)
{
    const switch_table table{flag_byte};
    // Take a range from 5 to 9 in entries 0 and 1. Key 5 matches entry 0, which opens the range,
    // so the target comes from entry 1. Key 7 lands on entry 1 without a match, but entry 0 opens
    // a range, so entry 1 is chosen again. A key of 12 lies past the end and gets the default.
    if (const int index = table.lower_bound(key); index < table.size()) {
        if (table.key(index) == key)
            return flag_byte + table.target(table.opens_range(index) ? index + 1 : index);
        if (index > 0 && table.opens_range(index - 1))
            return flag_byte + table.target(index);
    }
    return flag_byte + read_operand<std::uint16_t>(flag_byte + switch_layout::default_offset);
}

} // namespace

function_location locate_inherited_function(int inherit_index, int function_index)
{
    // The offset is the distance of the current variable base from the object's first variable, so
    // a base six slots in gives 6.
    const auto variable_offset = static_cast<int>(machine.current_variable_base - machine.running_object->variables());
    const function_location caller{machine.current_program, {}, machine.current_function_offset, variable_offset};
    return locate_inherited_function(*machine.running_object->program, caller, inherit_index, function_index);
}

const code_byte* enter_switch(const code_byte* flag_byte)
{
    // The key comes first because a bad value raises an error, and no break address should have
    // been noted by then. Break addresses are stacked downwards, and this one is where the table
    // ends.
    const std::int32_t key = take_switch_key(flag_byte);
    const code_byte* const end = flag_byte + read_operand<std::uint16_t>(flag_byte + switch_layout::end_offset);
    (--machine.break_pointer)->payload = arena_offset(end);
    return find_switch_case(flag_byte, key);
}

void examine_instruction()
{
    if (evaluation.cost >= 0)
        stop_long_evaluation();
    // The counter already stands behind the fetched byte. After OP_ESCAPE it points at the second
    // byte, so an escaped 5 is traced as first_escaped_instruction + 5.
    const int code = machine.program_counter[-1];
    trace_instruction(
        static_cast<instruction>(code == OP_ESCAPE ? first_escaped_instruction + *machine.program_counter : code));
}

void refuse_instruction(int code)
{
    if (code >= first_escaped_instruction)
        fatal_error("Unknown stackmachine escape code\n");
    if (code == OP_ILLEGAL || code == UINT8_MAX)
        fatal_error("Illegal instruction\n");
    fatal_error("Undefined instruction %s (%d)\n", instruction_name(code), code);
}

svalue* operator_undef(svalue*)
{
    // The name is read only if the header lies within the current program. The code of a lambda
    // does not, so an OP_UNDEF there gives the other text.
    const function_header function{machine.control_sp->function_header};
    raise_runtime_error("Undefined function: %s\n",
                        machine.current_program && machine.current_program->contains(function.position)
                            ? function.name().c_str()
                            : "Object the closure was bound to has been destructed");
}

} // namespace corvane
