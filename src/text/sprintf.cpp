/*
 * Turns a format and its arguments into text in one pass from left to right. Ordinary characters
 * go straight to the buffer; a directive is read with its argument, converted by type and added
 * justified. Column and table texts go to the pending columns instead, which are settled at each
 * newline of the format and once more at its end. A mistake on the way is thrown as a
 * format_failure, and the outermost function replaces the output by a message.
 */
#include "text/sprintf.h"

#include "compiler/line_numbers.h"
#include "interpreter/machine.h"
#include "text/format_columns.h"
#include "text/letter_case.h"
#include "text/value_printer.h"
#include "values/array.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace corvane {
namespace {

// Larger precisions are lowered to this, and number_text is sized by it: 308 + 88 + 4 = 400
// characters hold a sign, 309 digits, the point, 88 decimals and the NUL.
constexpr std::size_t max_float_precision = 88;

/// Room for a sign, the digits of the largest float, the point, the fraction and a NUL.
using number_text = std::array<char, std::numeric_limits<double>::max_exponent10 + max_float_precision + 4>;

void expect_type(const svalue& value, value_type type, char conversion)
{
    if (value.type != type)
        throw format_failure{"incorrect argument type to %", conversion};
}

// A precision of 0 counts as none. Integers are cut as text too, sign included: +123 at precision
// 2 becomes +1.
std::string_view cut_to_precision(std::string_view text, const format_directive& directive)
{
    return directive.precision != 0 ? text.substr(0, directive.precision) : text;
}

// The result points into `scratch`, which must outlive it. Octal and hexadecimal show the 32 bits
// as unsigned, so -1 gives ffffffff.
std::string_view integer_text(number_text& scratch, std::int32_t number, const format_directive& directive)
{
    char* const start = scratch.data();
    char* const limit = start + scratch.size();
    char* end = start;
    switch (directive.conversion) {
    case 'c':
        // No string holds a NUL.
        *end = static_cast<char>(number);
        // The text stays empty for any number whose low byte is 0, such as 256.
        end += *end != '\0' ? 1 : 0;
        break;
    case 'o':
        end = std::to_chars(start, limit, static_cast<std::uint32_t>(number), 8).ptr;
        break;
    case 'x':
    case 'X':
        end = std::to_chars(start, limit, static_cast<std::uint32_t>(number), 16).ptr;
        if (directive.conversion == 'X')
            std::transform(start, end, start, upper_case_of);
        break;
    default:
        if (directive.positive_sign != '\0' && number >= 0)
            *end++ = directive.positive_sign;
        end = std::to_chars(end, limit, number).ptr;
    }
    return cut_to_precision({start, end}, directive);
}

// Builds a format such as %+.*f for snprintf, whose NUL ends the returned view. Here a precision
// of 0 is passed on as 0, not taken as none.
std::string_view float_text(number_text& scratch, double number, const format_directive& directive)
{
    std::string conversion = "%";
    if (directive.positive_sign != '\0')
        conversion += directive.positive_sign;
    conversion += ".*";
    conversion += directive.conversion;

    const int precision = static_cast<int>(std::min(directive.precision, max_float_precision));
    std::snprintf(scratch.data(), scratch.size(), conversion.c_str(), precision, number);
    return scratch.data();
}

class formatter {
public:
    formatter(format_buffer& out, std::string_view format, std::span<svalue> arguments)
        : out_{out}, format_{format}, arguments_{arguments}
    {
    }

    void run()
    {
        while (!format_.empty()) {
            const char c = format_.front();
            format_.remove_prefix(1);
            if (c == '%')
                print_directive();
            else if (c == '\n')
                columns_.end_line(out_, true);
            else
                out_.add(c);
        }
        // Settles the columns of a last line that no newline closed.
        columns_.end_line(out_, false);
    }

private:
    void print_directive()
    {
        if (format_.starts_with('%')) {
            format_.remove_prefix(1);
            return out_.add('%');
        }

        const format_directive directive = read_directive(format_, arguments_);
        // Looked at only after the directive has been read, so it tells what stands behind it; a
        // newline counts as nothing.
        const bool more_follows = !format_.empty() && format_.front() != '\n';
        if (directive.conversion == '%') {
            std::fprintf(stderr, "%s: (s)printf: INFO_T_NULL.... found.\n", this_job.current_object->c_name());
            out_.add('%');
        } else if (directive.array_mode) {
            print_items(directive, more_follows);
        } else {
            print_value(*directive.argument, directive, more_follows);
        }
    }

    // Applies one directive to each item in turn; an empty array prints nothing. Only the last
    // item takes over the caller's `more_follows`, since the others have a neighbour behind them.
    void print_items(const format_directive& directive, bool more_follows)
    {
        if (directive.argument->type != T_ARRAY)
            throw format_failure{"Array expected."};
        array& items = directive.argument->as_array();
        for (svalue& item : items) {
            clear_if_destructed(item);
            print_value(item, directive, more_follows || &item + 1 != items.end());
        }
    }

    void print_value(const svalue& value, const format_directive& directive, bool more_follows)
    {
        number_text scratch;
        switch (directive.conversion) {
        case 's':
            expect_type(value, T_STRING, 's');
            return print_text(value.text(), directive, more_follows);
        case 'O':
            return print_text(svalue_to_string(value), directive, more_follows);
        case 'd':
        case 'i':
        case 'c':
        case 'o':
        case 'x':
        case 'X':
            expect_type(value, T_INT, directive.conversion);
            return out_.add_justified(integer_text(scratch, value.payload, directive), directive.field, more_follows);
        default:
            expect_type(value, T_FLOAT, directive.conversion);
            return out_.add_justified(float_text(scratch, value.as_double(), directive), directive.field, more_follows);
        }
    }

    void print_text(std::string_view text, const format_directive& directive, bool more_follows)
    {
        if (directive.column_mode || directive.table_mode)
            return columns_.begin(out_, text, directive, more_follows);
        // The cut comes before the look at the last character: "ab\n" at precision 2 is "ab",
        // which no longer ends a line. Column and table texts are handed on uncut.
        text = cut_to_precision(text, directive);
        out_.add_justified(text, directive.field, more_follows || !text.ends_with('\n'));
    }

    format_buffer& out_;
    std::string_view format_;
    format_arguments arguments_;
    pending_columns columns_;
};

void report_failure(format_buffer& result, const format_failure& failure)
{
    // Drops what was written before the mistake. A string given to %d leaves just "ERROR:
    // (s)printf(): incorrect argument type to %d." and a newline.
    result.clear();
    result.add("ERROR: (s)printf(): ");
    result.add(failure.message);
    if (failure.conversion != '\0') {
        result.add(failure.conversion);
        result.add('.');
    }
    result.add('\n');

    const char* file = "";
    const int line = find_line_number(machine.program_counter, machine.current_program, file);
    std::fprintf(stderr, "%s:%d: %.*s", file, line, static_cast<int>(result.text().size()), result.text().data());
}

} // namespace

// Only a format_failure becomes text; other exceptions pass through to the caller.
void format_values(format_buffer& result, std::string_view format, std::span<svalue> arguments)
{
    try {
        formatter{result, format, arguments}.run();
    } catch (const format_failure& failure) {
        report_failure(result, failure);
    }
}

} // namespace corvane
