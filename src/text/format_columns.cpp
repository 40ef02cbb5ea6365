#include "text/format_columns.h"

#include "values/bulk_work.h"

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

/// Blanks and newlines may vanish from a text, but one this long is refused before it is copied.
constexpr std::size_t max_bytes_copied = 10 * format_buffer::capacity;

/// The least room between two entries, when the table chooses its columns itself.
constexpr std::size_t table_gap = 2;

std::vector<std::string> split_into_entries(std::string_view text)
{
    std::vector<std::string> entries;
    do {
        const std::string& entry = entries.emplace_back(text.substr(0, text.find('\n')));
        text.remove_prefix(std::min(entry.size() + 1, text.size()));
    } while (!text.empty());
    return entries;
}

/// As many as the precision asks for, or else as many as fit.
std::size_t columns_for(const std::vector<std::string>& entries, const format_directive& directive)
{
    if (directive.precision != 0)
        return directive.precision;
    std::size_t longest = 0;
    for (const std::string& entry : entries)
        longest = std::max(longest, entry.size());
    return std::max<std::size_t>(directive.field.width / (longest + table_gap), 1);
}

std::size_t divide_rounding_up(std::size_t dividend, std::size_t divisor)
{
    return (dividend + divisor - 1) / divisor;
}

} // namespace

text_column::text_column(std::string_view text, const format_directive& directive)
    : text_{text}, field_{directive.field}, line_length_{directive.precision != 0 ? directive.precision : field_.width}
{
}

void text_column::print_line(format_buffer& out, bool more_follows)
{
    if (position_ > 0 && text_[position_ - 1] != '\n')
        position_ = std::min(text_.find_first_not_of(' ', position_), text_.size());

    // One character more than fits tells whether the line has to be broken.
    std::string_view line = std::string_view{text_}.substr(position_, line_length_ + 1);
    std::size_t separator = line.find('\n');
    if (separator == std::string_view::npos && line.size() > line_length_) {
        line.remove_suffix(1);
        separator = line.rfind(' ');
    }
    position_ += separator == std::string_view::npos ? line.size() : separator + 1;
    out.add_justified(line.substr(0, separator), field_, more_follows);
}

text_table::text_table(std::string_view text, const format_directive& directive)
    : entries_{split_into_entries(text)}, cell_{directive.field}, columns_{columns_for(entries_, directive)},
      rows_{divide_rounding_up(entries_.size(), columns_)}
{
    pay_for(entries_.size(), work_rate::items_arranged);
    // The cells keep their width when the columns that would stay empty are given up.
    cell_.width /= columns_;
    columns_ = divide_rounding_up(entries_.size(), rows_);
}

void text_table::print_line(format_buffer& out, bool more_follows)
{
    for (std::size_t column = 0; column < columns_; ++column) {
        const std::size_t index = column * rows_ + row_;
        if (index < entries_.size())
            out.add_justified(entries_[index], cell_, more_follows || column + 1 < columns_);
        else if (more_follows)
            out.add_pad(cell_.width);
    }
    ++row_;
}

void pending_columns::begin(format_buffer& out, std::string_view text, const format_directive& directive,
                            bool more_follows)
{
    if (directive.field.width == 0)
        throw format_failure{"Column/table mode requires a field size."};
    bytes_copied_ += text.size();
    if (bytes_copied_ > max_bytes_copied)
        fail_with_overflow();

    block begun = directive.column_mode ? block{out.column(), text_column{text, directive}}
                                        : block{out.column(), text_table{text, directive}};
    print_line(out, begun, more_follows);
    if (!begun.is_done)
        waiting_.push_back(std::move(begun));
}

void pending_columns::print_line(format_buffer& out, block& next, bool more_follows)
{
    const auto print = [&](auto& content) {
        content.print_line(out, more_follows);
        return content.is_done();
    };
    next.is_done = std::visit(print, next.content);
    if (const auto* const column = std::get_if<text_column>(&next.content))
        column_ended_in_newline_ = column->is_done() && column->ends_in_newline();
}

void pending_columns::print_remaining_lines(format_buffer& out)
{
    while (!waiting_.empty()) {
        out.add('\n');
        for (block& next : waiting_) {
            out.add_pad(next.start - std::min(next.start, out.column()));
            print_line(out, next, &next != &waiting_.back());
        }
        std::erase_if(waiting_, [](const block& printed) { return printed.is_done; });
    }
    if (std::exchange(column_ended_in_newline_, false))
        out.add('\n');
}

} // namespace corvane
