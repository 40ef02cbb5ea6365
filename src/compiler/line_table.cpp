/*
 * Packs the source positions of code into a byte table and walks such a table to find a position
 * again. Encoder and decoder each keep a current line and a line to resume in the main file, and
 * must change them alike at every byte, since the table holds only differences. Adjacent bytes
 * with one origin are encoded as one run; the decoder counts an offset down through the runs until
 * it is used up.
 */
#include "compiler/line_table.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr int more_code = 0x3c; ///< also how much more
constexpr int enter_include = 0x3d;
constexpr int leave_include = 0x3e;
constexpr int far_back = 0x3f;
constexpr int first_short_run = 0x40;
constexpr int first_step_back = 0x80;
constexpr int first_step_on = 0xe0;
constexpr int byte_values = 0x100;

constexpr int longest_short_run = 8;
constexpr int nearest_short_run = 2;
constexpr int farthest_short_run = 9;

class line_encoder {
public:
    void record_line_numbers(source_position position, int code_bytes)
    {
        if (position.include_file != file_)
            change_file(position.include_file);

        const int distance = position.line - line_;
        // Five bytes of code three lines on give 0x40 + 1 * 8 + 4 = 0x4c, which the decoder splits
        // into 12 / 8 + 2 = 3 lines and 76 % 8 + 1 = 5 bytes.
        if (code_bytes <= longest_short_run && distance >= nearest_short_run && distance <= farthest_short_run) {
            put(first_short_run + (distance - nearest_short_run) * longest_short_run + code_bytes - 1);
        } else {
            // The byte that closes the run moves on one line itself, so the steps aim at the line
            // before, and at most one of the two calls emits anything. A distance of 20 gives
            // 0xed, for 19 lines.
            step_on(distance - 1);
            step_back(1 - distance);
            for (; code_bytes >= more_code; code_bytes -= more_code)
                put(more_code);
            // Put even when it is 0, as after exactly 60 bytes, because only this byte moves to
            // the line that the more_code bytes belong to.
            put(code_bytes);
        }
        line_ = position.line;
    }

    line_number_table take_table() { return std::move(table_); }

private:
    void put(int byte) { table_.bytes.push_back(static_cast<std::uint8_t>(byte)); }

    void change_file(shared_string file)
    {
        // Going from one include file straight to another also passes through the main file, so a
        // file resumed after a nested one is entered and named again.
        if (file_) {
            put(leave_include);
            line_ = main_line_;
        }
        if (file) {
            put(enter_include);
            table_.include_files.push_back(file);
            main_line_ = std::exchange(line_, 0) + 1;
        }
        file_ = file;
    }

    void step_on(int lines)
    {
        for (; lines > 0; lines -= byte_values - first_step_on)
            put(std::max(byte_values - lines, first_step_on));
    }

    void step_back(int lines)
    {
        // 300 lines back give far_back, 1 and 44; up to 96 lines fit the single byte below.
        for (; lines > first_step_on - first_step_back; lines -= max_short_operand) {
            const int step = std::min(lines, max_short_operand);
            put(far_back);
            put(step / byte_values);
            put(step % byte_values);
        }
        if (lines > 0)
            put(first_step_on - lines);
    }

    line_number_table table_;
    shared_string file_;
    int line_ = 0;
    int main_line_ = 0;
};

} // namespace

line_number_table encode_line_numbers(std::span<const emitted_byte> code)
{
    line_encoder encoder;
    for (auto run = code.begin(); run != code.end();) {
        const source_position origin = run->origin;
        const auto end =
            std::find_if(run, code.end(), [origin](const emitted_byte& one) { return one.origin != origin; });
        encoder.record_line_numbers(origin, static_cast<int>(end - run));
        run = end;
    }
    return encoder.take_table();
}

source_position decode_line_number(const program& prog, int offset)
{
    source_position position{};
    int main_line = 0;
    int next_name = prog.num_strings;
    // The table stores no length here; it runs up to where the name index begins.
    const auto* const end = reinterpret_cast<const std::uint8_t*>(prog.name_index.get());

    for (const std::uint8_t* next = prog.line_table; next < end;) {
        const int byte = *next++;
        if (byte >= first_step_on) {
            position.line += byte_values - byte;
        } else if (byte >= first_step_back) {
            position.line -= first_step_on - byte;
        } else if (byte == far_back) {
            position.line -= next[0] * byte_values + next[1];
            next += 2;
        } else if (byte == leave_include) {
            position = {{}, main_line};
        } else if (byte == enter_include) {
            main_line = position.line + 1;
            position = {prog.strings()[--next_name], 0};
        } else if (byte == more_code) {
            offset -= more_code;
        } else {
            const bool is_short_run = byte >= first_short_run;
            position.line += is_short_run ? (byte - first_short_run) / longest_short_run + nearest_short_run : 1;
            offset -= is_short_run ? byte % longest_short_run + 1 : byte;
            // more_code may already have used up the offset, but the line is known only now, so
            // the test waits for the byte that closes the run.
            if (offset <= 0)
                break;
        }
    }
    return position;
}

} // namespace corvane
