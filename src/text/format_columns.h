// The columns (%=s) and tables (%#s) of sprintf. Each prints its first line where
// its directive stands and then waits. When that line of the format ends, all
// that wait print their further lines side by side, each below its first.
#pragma once

#include "text/format_directive.h"

#include <string>
#include <variant>
#include <vector>

namespace corvane {

/// A text that is flowed into lines.
class text_column {
public:
    text_column(std::string_view text, const format_directive& directive);

    void print_line(format_buffer& out, bool more_follows);
    bool is_done() const { return position_ == text_.size(); }
    bool ends_in_newline() const { return text_.ends_with('\n'); }

private:
    std::string text_;
    std::size_t position_ = 0;
    field_format field_;
    std::size_t line_length_;
};

/// The lines of a text as the entries of a table, which is filled downwards.
class text_table {
public:
    text_table(std::string_view text, const format_directive& directive);

    void print_line(format_buffer& out, bool more_follows);
    bool is_done() const { return row_ == rows_; }

private:
    std::vector<std::string> entries_;
    field_format cell_;
    std::size_t columns_;
    std::size_t rows_;
    std::size_t row_ = 0;
};

class pending_columns {
public:
    /// Prints the first line of a column or table. Keeps a copy of `text`: a later %O runs VXC code that may free it.
    void begin(format_buffer& out, std::string_view text, const format_directive& directive, bool more_follows);

    /// Ends a line of the format, with a newline of its own if `newline`.
    void end_line(format_buffer& out, bool newline)
    {
        if (!waiting_.empty() || column_ended_in_newline_)
            print_remaining_lines(out);
        if (newline)
            out.add('\n');
    }

private:
    struct block {
        std::size_t start;
        std::variant<text_column, text_table> content;
        bool is_done = false;
    };

    void print_line(format_buffer& out, block& next, bool more_follows);
    void print_remaining_lines(format_buffer& out);

    std::vector<block> waiting_;
    std::size_t bytes_copied_ = 0;
    bool column_ended_in_newline_ = false;
};

} // namespace corvane
