/*
 * Follows byte code along the paths that control can take, tracking only how many values there are
 * and which switches and catches are open. Function headers are marked first; then each function's
 * entry goes onto a stack of pending arrivals. For each arrival, decode checks the instruction and
 * its operands, and follow hands the possible next positions to go, which puts them back on the
 * stack. The roles and states kept for each byte are shared by the walks of all functions, so an
 * instruction is decoded once and later arrivals are only compared with the first.
 */
#include "program_decoder.h"

#include "compiler/instruction_shapes.h"
#include "compiler/simul_efuns.h"

#include <cstdarg>
#include <cstdio>
#include <optional>

namespace corvane {
namespace {

using enum operand_format;

/// What a byte of the code has turned out to be.
enum class byte_role : std::uint8_t { unseen, instruction, operand, header, case_table };

/// A switch, which `break` leaves for `resume`, or a catch, whose end goes on there.
struct open_construct {
    bool is_catch;
    int resume;

    bool operator==(const open_construct&) const = default;
};

/// What holds wherever control reaches an instruction.
struct walk_state {
    int values = 0;
    std::vector<open_construct> open;

    bool operator==(const walk_state&) const = default;
};

/// The length of the code: program_size has only its low 16 bits, and padding lies before the line table.
int code_length(const program& prog)
{
    const int room = static_cast<int>(prog.line_table.get() - prog.code.get());
    // With 70008 bytes of room and a program_size of 4464, the difference 65544 has 8 in its low
    // 16 bits, so the length is 70000. This holds as long as the padding is under 65536 bytes.
    return room - ((room - prog.program_size) & 0xffff);
}

// Serves for one pass over one program, because roles and states are not reset. It keeps a
// reference to the program and a pointer into its code, so the program must outlive it.
class code_walk {
public:
    explicit code_walk(const program& whole)
        : prog{whole}, code{whole.code.get()}, length{code_length(whole)}, roles(length), states(length)
    {
    }

    void walk_every_function();

    std::vector<std::string> faults;

private:
    /// The instruction that is being decoded, and where its operands have been read to.
    struct decoding {
        int start;
        int position;
        int code;
    };

    void walk(int function_offset);
    void decode(int at, const walk_state& state);
    void follow(decoding& here, walk_state state);
    bool has_byte(decoding& here, int count);
    int read_byte(decoding& here);
    int read_short(decoding& here);
    int read_signed_short(decoding& here);
    int values_taken(decoding& here, operand_format format);
    void enter_case_table(const decoding& here, walk_state after_switch);
    void go(const decoding& from, int target, walk_state state);
    std::optional<open_construct> leave(const decoding& here, walk_state& state, bool is_catch);

    // The format counts as the third parameter because the implicit this is the first.
    [[gnu::format(printf, 3, 4)]] void fault(int at, const char* format, ...);

    const program& prog;
    const code_byte* code;
    int length;
    std::vector<byte_role> roles;
    std::vector<std::optional<walk_state>> states;
    std::vector<std::pair<int, walk_state>> pending;
    std::string function_name;
};

void code_walk::fault(int at, const char* format, ...)
{
    char text[256];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    char line[512];
    std::snprintf(line, sizeof line, "%s, %s(), at %d: %s", prog.c_name(), function_name.c_str(), at, text);
    faults.emplace_back(line);
}

void code_walk::walk_every_function()
{
    std::vector<int> offsets;
    for (const function_word word : prog.functions()) {
        if ((word & FUNC_INHERITED) != 0)
            continue;
        const int offset = static_cast<int>(word & code_offset_mask);
        if (offset + function_header::name_offset < 0 || offset + function_header::code_offset > length) {
            fault(offset, "a function header lies outside the code");
            continue;
        }
        // The headers are all marked before any walk starts, so a function that runs on into
        // another's header is found out whichever is walked first.
        for (int at = offset + function_header::name_offset; at < offset + function_header::code_offset; ++at)
            roles[at] = byte_role::header;
        offsets.push_back(offset);
    }
    for (const int offset : offsets)
        walk(offset);
}

void code_walk::walk(int function_offset)
{
    const function_header header{code + function_offset};
    function_name = header.name().c_str();
    pending.emplace_back(function_offset + function_header::code_offset, walk_state{});
    while (!pending.empty()) {
        // Moved out before the pop, since decode adds to pending and a reference into it could
        // dangle.
        auto [at, state] = std::move(pending.back());
        pending.pop_back();
        decode(at, state);
    }
}

void code_walk::go(const decoding& from, int target, walk_state state)
{
    if (target < 0 || target >= length) {
        fault(from.start, "%s goes to %d, outside the code", instruction_name(from.code), target);
        return;
    }
    pending.emplace_back(target, std::move(state));
}

void code_walk::decode(int at, const walk_state& state)
{
    // A byte already decoded is not decoded again, which is what ends the walk of a loop. The
    // states must agree: reaching the head of a loop with 2 values and coming back with 3 is a
    // fault.
    if (roles[at] == byte_role::instruction) {
        if (*states[at] != state) {
            fault(at, "paths meet with %d values and %zu constructs open, and with %d and %zu", states[at]->values,
                  states[at]->open.size(), state.values, state.open.size());
        }
        return;
    }
    if (roles[at] != byte_role::unseen) {
        // Indexed by byte_role, so the order must be that of the enum; the first two roles have
        // been dealt with above.
        constexpr const char* what[] = {"", "", "the operands of an instruction", "a function header", "a case table"};
        fault(at, "control reaches %s", what[static_cast<int>(roles[at])]);
        return;
    }

    decoding here{at, at + 1, code[at]};
    roles[at] = byte_role::instruction;
    states[at] = state;
    if (here.code == OP_ESCAPE) {
        if (!has_byte(here, 1))
            return;
        here.code = first_escaped_instruction + read_byte(here);
        if (here.code >= instruction_count) {
            fault(at, "escape code %d is no instruction", here.code - first_escaped_instruction);
            return;
        }
    }
    const instruction_shape shape = instruction_shapes[here.code];
    if (shape.format == never_emitted || !instruction_table[here.code].name) {
        fault(at, "%s, which no compiler writes", instruction_name(here.code));
        return;
    }

    const int taken = values_taken(here, shape.format);
    if (taken < 0)
        return;
    // Starts right after the first byte, so the second byte of an escaped code is claimed as an
    // operand too.
    for (int operand = at + 1; operand < here.position; ++operand) {
        if (roles[operand] != byte_role::unseen) {
            fault(at, "the operands of %s overlap what lies at %d", instruction_name(here.code), operand);
            return;
        }
        roles[operand] = byte_role::operand;
    }
    if (taken > state.values) {
        fault(at, "%s takes %d values of %d", instruction_name(here.code), taken, state.values);
        return;
    }
    if (shape.leaves == instruction_shape_columns::never)
        return;
    walk_state after = state;
    // With 3 values there, an instruction that takes 2 and leaves 1 hands on 2.
    after.values += shape.leaves - taken;
    follow(here, std::move(after));
}

/// Where control can go from the instruction, which has left `state`.
void code_walk::follow(decoding& here, walk_state state)
{
    // here.position already lies past the operands, so their start is worked out again: one byte
    // in, or two after an escape.
    const int operand = here.start + (here.code >= first_escaped_instruction ? 2 : 1);
    switch (instruction_shapes[here.code].format) {
    case returns:
        if (state.values != 0)
            fault(here.start, "%s leaves %d values behind", instruction_name(here.code), state.values);
        return;
    case jump:
        // Short forward distances count from the end of the instruction: with the operand at 11
        // and a distance of 5, the target is 17.
        go(here, here.position + code[operand], std::move(state));
        return;
    case branch:
        go(here, here.position + code[operand], state);
        break;
    case back_branch:
        // Backward distances count from the operand itself: with the operand at 11, a distance of
        // 4 leads to 7. The long forms also count from there, but are signed.
        go(here, operand - code[operand], state);
        break;
    case long_jump:
        go(here, operand + read_operand<std::int16_t>(code + operand), std::move(state));
        return;
    case long_branch:
        go(here, operand + read_operand<std::int16_t>(code + operand), state);
        break;
    case short_circuit: {
        // The jump keeps one value more than falling through does: with 2 values in state, the
        // target gets 3 and the next instruction 2.
        walk_state deciding = state;
        ++deciding.values;
        go(here, here.position + code[operand], std::move(deciding));
        break;
    }
    case absolute_jump:
        go(here, read_operand<std::uint16_t>(code + operand), std::move(state));
        return;
    case switch_table:
        enter_case_table(here, std::move(state));
        return;
    case catch_body: {
        const int resume = here.position + code[operand];
        // An error in the body resumes with one more value and without this catch open. The
        // regular end of the body goes to the same place, so its state must come out equal.
        walk_state caught = state;
        ++caught.values;
        go(here, resume, std::move(caught));
        state.open.push_back({true, resume});
        break;
    }
    case end_of_catch:
    case leave_switch:
        // leave also takes the construct off state, so control resumes with only the outer ones
        // open.
        if (const auto left = leave(here, state, instruction_shapes[here.code].format == end_of_catch))
            go(here, left->resume, std::move(state));
        return;
    case leave_switch_and_jump:
    case leave_switches_and_jump: {
        const bool is_one = instruction_shapes[here.code].format == leave_switch_and_jump;
        // The operand byte holds one less than the number of switches to leave, so 1 leaves two of
        // them.
        const int levels = is_one ? 1 : code[operand] + 1;
        const int distance_at = is_one ? operand : operand + 1;
        for (int level = 0; level < levels; ++level) {
            if (!leave(here, state, false))
                return;
        }
        go(here, distance_at + read_operand<std::uint16_t>(code + distance_at), std::move(state));
        return;
    }
    default:
        break;
    }
    go(here, here.position, std::move(state));
}

std::optional<open_construct> code_walk::leave(const decoding& here, walk_state& state, bool is_catch)
{
    // Constructs close from the innermost outwards, so only the last one can be left, and only by
    // an instruction of its own kind.
    if (state.open.empty() || state.open.back().is_catch != is_catch) {
        fault(here.start, "%s finds no %s open", instruction_name(here.code), is_catch ? "catch" : "switch");
        return std::nullopt;
    }
    const open_construct left = state.open.back();
    state.open.pop_back();
    return left;
}

/// Cases, default and the end, all offsets from the flag byte.
void code_walk::enter_case_table(const decoding& here, walk_state after_switch)
{
    namespace layout = switch_layout;
    const int flag_byte = here.start + 1;
    const auto offset = [&](int field) { return read_operand<std::uint16_t>(code + flag_byte + field); };
    const int table = flag_byte + offset(layout::table_offset), end = flag_byte + offset(layout::end_offset);
    // These checks come before the loop that marks roles up to end, which must not pass the
    // length. An empty table is a fault too.
    if (table > end || end > length || (end - table) % layout::entry_size != 0 || table == end) {
        fault(here.start, "the case table from %d to %d is no whole number of entries", table, end);
        return;
    }
    // Marked before any case is followed, so that a case whose target lies inside the table is
    // found out.
    for (int at = table; at < end; ++at) {
        if (roles[at] != byte_role::unseen) {
            fault(here.start, "the case table overlaps what lies at %d", at);
            return;
        }
        roles[at] = byte_role::case_table;
    }

    after_switch.open.push_back({false, end});
    std::optional<std::int32_t> previous_key;
    for (int entry = table; entry < end; entry += layout::entry_size) {
        const auto key = read_operand<std::int32_t>(code + entry);
        const int target = read_operand<std::uint16_t>(code + entry + layout::entry_target);
        // Keys must rise strictly, so a repeated key is a fault as well: 3, 7, 7 is reported at
        // the second 7.
        if (previous_key && key <= *previous_key)
            fault(here.start, "the case table is out of order at the key %d", key);
        previous_key = key;
        // An entry that opens a range holds the marker in place of a target and needs another
        // entry after it, so it cannot be the last.
        if (target != layout::opens_range)
            go(here, flag_byte + target, after_switch);
        else if (entry + layout::entry_size == end)
            fault(here.start, "the last entry of the case table opens a range");
    }
    go(here, flag_byte + offset(layout::default_offset), std::move(after_switch));
}

bool code_walk::has_byte(decoding& here, int count)
{
    if (here.position + count <= length)
        return true;
    if (here.position > length) // said already
        return false;
    fault(here.start, "the operands of %s run off the end of the code", instruction_name(here.code));
    // A position beyond the length marks the failure: later reads give 0 without a second message,
    // and values_taken returns -1. A position equal to the length is fine, as the last instruction
    // may end there.
    here.position = length + 1;
    return false;
}

int code_walk::read_byte(decoding& here)
{
    return has_byte(here, 1) ? code[here.position++] : 0;
}

int code_walk::read_short(decoding& here)
{
    if (!has_byte(here, 2))
        return 0;
    here.position += 2;
    return read_operand<std::uint16_t>(code + here.position - 2);
}

/// Steps over the operands; how many values the instruction takes, or -1 when its operands are out of reach.
int code_walk::values_taken(decoding& here, operand_format format)
{
    const instruction_shape shape = instruction_shapes[here.code];
    int counted_values = 0;
    switch (format) {
    case u8:
    case jump:
    case branch:
    case back_branch:
    case short_circuit:
    case catch_body:
    case lambda_constant:
        read_byte(here);
        break;
    case u16:
    case long_jump:
    case long_branch:
    case leave_switch_and_jump:
    case absolute_jump:
    case wide_lambda_constant:
        read_short(here);
        break;
    case i32:
        read_short(here), read_short(here);
        break;
    case float_parts:
        read_short(here), read_short(here), read_short(here);
        break;
    case symbol:
        read_short(here), read_byte(here);
        break;
    case count:
        counted_values = read_byte(here);
        break;
    case elements:
        counted_values = read_short(here);
        break;
    case pairs: {
        const int keys = read_short(here);
        // Each key comes with as many values as the second operand says: 3 keys with 2 values each
        // take 3 * (1 + 2) = 9. The keys are read in a statement of their own because the order of
        // two reads within one product is not fixed.
        counted_values = keys * (1 + read_short(here));
        break;
    }
    case short_pairs: {
        const int keys = read_byte(here);
        counted_values = keys * (1 + read_byte(here));
        break;
    }
    case call:
        read_short(here), counted_values = read_byte(here);
        break;
    case inherited_call:
        read_short(here), read_short(here), counted_values = read_byte(here);
        break;
    case simul_efun_call: {
        const int index = read_byte(here);
        if (index >= std::ssize(simul_efuns.simul_efun_table)) {
            fault(here.start, "simul_efun %d is not in the table", index);
            return -1;
        }
        const simul_efun_entry& entry = simul_efuns.simul_efun_table[index];
        // Only a varargs simul_efun has a count byte in the code. For the others the count comes
        // from the table, which must therefore agree with the one that the program was compiled
        // against.
        counted_values = entry.is_varargs() ? read_byte(here) : entry.argument_count;
        break;
    }
    case switch_table:
        for (int field = 0; field < switch_layout::size; ++field)
            read_byte(here);
        break;
    case leave_switches_and_jump:
        read_byte(here), read_short(here);
        break;
    default:
        break;
    }
    if (here.position > length)
        return -1;
    return shape.takes == instruction_shape_columns::counted ? counted_values : shape.takes;
}

} // namespace

std::vector<std::string> byte_code_faults(const program& prog)
{
    code_walk walk{prog};
    walk.walk_every_function();
    return std::move(walk.faults);
}

} // namespace corvane
