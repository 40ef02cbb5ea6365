/*
 * Compiles switch statements into an instruction with an operand block, the body, and a table of
 * keys sorted for searching. begin_switch reserves the operands as zeros, the label functions
 * record keys and code offsets while the body is compiled, and end_switch sorts the labels, emits
 * the table and patches the operands. Nested switches share one stack of labels: the number that
 * begin_switch returns marks where a switch's own labels start, and must be passed to end_switch
 * or leave_switch.
 */
#include "compiler/switches.h"

#include "compiler/code_buffer.h"
#include "compiler/compile_errors.h"
#include "compiler/control_scopes.h"
#include "compiler/program_strings.h"
#include "values/value_stack.h"

#include <algorithm>
#include <bit>

namespace corvane {
namespace {

/// A single label is a range of one key.
struct case_label {
    // For a string label both keys are the shared string's offset.
    std::int32_t low;
    std::int32_t high;
    int offset;
    int line;
};

struct open_switch {
    int flag_byte; ///< what all its offsets count from
    bool has_default = false;
    bool has_strings = false;
    bool has_numbers = false; ///< other than 0, which may stand among strings
};

struct switch_stack {
    std::vector<open_switch> switches;
    std::vector<case_label> labels;
    int deepest_nesting = 0;
};
switch_stack compiled_switches;

static_assert(switch_layout::zero_key == 0, "`case 0` has one key in both kinds of table");

int current_offset()
{
    return code_size() - compiled_switches.switches.back().flag_byte;
}

// `operand` counts from the flag byte, as does the offset written there.
void patch_operand_to_here(int operand)
{
    patch_short(compiled_switches.switches.back().flag_byte + operand, current_offset());
}

void add_label(std::int32_t low, std::int32_t high, bool is_string)
{
    open_switch& current = compiled_switches.switches.back();
    // A lone 0 belongs to neither kind, so `case 0` may stand beside strings or numbers, but a
    // range such as 0 to 3 counts as numeric.
    const bool is_number = !is_string && (low != 0 || high != 0);
    if ((is_string && current.has_numbers) || (is_number && current.has_strings)) {
        print_compile_error("Mixed case label list not allowed");
        return;
    }
    current.has_strings |= is_string;
    current.has_numbers |= is_number;

    compiled_switches.labels.push_back({low, high, current_offset(), compilation.current_line});
    if (compiled_switches.labels.size() > max_code_size)
        stop_compiling("Program too large");
}

void report_overlap(const case_label& earlier, const case_label& later)
{
    // After a range 1 to 5, a label 1 or 5 is a duplicate, while 3, or 4 to 9, cuts into the
    // range.
    if (later.low == earlier.low || later.low == earlier.high)
        compile_error_formatted("Duplicate case in line %d and %d", earlier.line, later.line);
    else
        compile_error_formatted("Discontinued case label list range, line %d by line %d", earlier.line, later.line);
}

/// In the order of their keys, and with neighbours that lead to the same code made one range.
std::vector<case_label> sort_and_merge(std::span<case_label> unsorted)
{
    // Stable, so labels with the same low key stay in source order and the error names the earlier
    // one first.
    std::stable_sort(unsorted.begin(), unsorted.end(),
                     [](const case_label& first, const case_label& second) { return first.low < second.low; });
    std::vector<case_label> merged;
    const case_label* previous = nullptr;
    for (const case_label& label : unsorted) {
        if (previous && label.low <= previous->high) {
            report_overlap(*previous, label);
            continue;
        }
        // The subtraction cannot overflow, as label.low is greater than previous->high here. `case
        // 1: case 2: case 3:` in front of one statement becomes the range 1 to 3.
        if (previous && label.low - 1 == previous->high && label.offset == previous->offset)
            merged.back().high = label.high;
        else
            merged.push_back(label);
        previous = &label;
    }
    return merged;
}

/// Returns the number of entries.
int emit_case_table(std::span<const case_label> sorted)
{
    const int start = code_size();
    for (const case_label& label : sorted) {
        // A range takes two entries, its low key with the marker and its high key with the offset;
        // a single key takes one.
        if (label.low != label.high) {
            emit_long(label.low);
            emit_short(switch_layout::opens_range);
        }
        emit_long(label.high);
        emit_short(label.offset);
    }
    return (code_size() - start) / switch_layout::entry_size;
}

/// One half says where the search of the table starts; which half that is tells numbers from strings.
int flag_byte_for(int entry_count, bool has_strings)
{
    // Six entries give 6 / 2 = 3, which is two bits wide, so 2; a single entry gives 0.
    const int search_start = static_cast<int>(std::bit_width(static_cast<unsigned>(entry_count / 2)));
    return has_strings ? search_start << 4 | switch_layout::numeric_flag >> 4
                       : switch_layout::numeric_flag | search_start;
}

} // namespace

case_value string_case_value(shared_string text)
{
    store_prog_string(text);
    return {text.offset(), true};
}

int begin_switch()
{
    enter_control_scope(control_scope::switch_body);
    emit_instruction(OP_SWITCH);
    compiled_switches.switches.push_back({code_size()});
    compiled_switches.deepest_nesting =
        std::max(compiled_switches.deepest_nesting, static_cast<int>(compiled_switches.switches.size()));
    for (int operand = 0; operand < switch_layout::size; ++operand)
        emit_byte(0);
    return static_cast<int>(compiled_switches.labels.size());
}

void end_switch(int first_label)
{
    const open_switch& current = compiled_switches.switches.back();
    // Without a default, unmatched values go to the break emitted next, which also ends a last
    // case that falls through.
    if (!current.has_default)
        patch_operand_to_here(switch_layout::default_offset);
    emit_instruction(OP_BREAK);

    if (std::ssize(compiled_switches.labels) == first_label)
        print_compile_error("switch without case not supported");
    patch_operand_to_here(switch_layout::table_offset);
    // Labels of enclosing switches lie before first_label and stay out of this table.
    const int entry_count = emit_case_table(sort_and_merge(std::span{compiled_switches.labels}.subspan(first_label)));
    patch_byte(current.flag_byte, flag_byte_for(entry_count, current.has_strings));
    patch_operand_to_here(switch_layout::end_offset);

    // No other offset is larger than this one.
    if (current_offset() > max_short_operand)
        report_offset_overflow();
    leave_switch(first_label);
}

void leave_switch(int first_label)
{
    // Drops this switch's labels only, so the enclosing switch goes on with its own.
    compiled_switches.labels.resize(first_label);
    compiled_switches.switches.pop_back();
    leave_control_scope();
}

void add_case_label(case_value value)
{
    if (is_directly_in_switch())
        add_label(value.key, value.key, value.is_string);
    else
        print_compile_error("Case outside switch");
}

// A range whose low key is above its high key, such as 5 to 3, adds no label and gives no error.
void add_case_range(case_value low, case_value high)
{
    if (low.is_string || high.is_string)
        print_compile_error("String case labels not allowed as range bounds");
    else if (!is_directly_in_switch())
        print_compile_error("Case range outside switch");
    else if (low.key <= high.key)
        add_label(low.key, high.key, false);
}

void add_default_label()
{
    if (!is_directly_in_switch())
        print_compile_error("Default outside switch");
    else if (std::exchange(compiled_switches.switches.back().has_default, true))
        print_compile_error("Duplicate default");
    else
        patch_operand_to_here(switch_layout::default_offset);
}

// Reading the maximum also sets it back to 0, so the next reading covers only switches begun
// since.
int take_deepest_switch_nesting()
{
    return std::exchange(compiled_switches.deepest_nesting, 0);
}

void reset_switches()
{
    compiled_switches = {};
}

} // namespace corvane
