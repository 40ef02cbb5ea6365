// sscanf: taking a text apart by a format of literal text, %d and %s.
//
// There is no backtracking: %s ends at the first occurrence of the literal text
// behind it. In a run of percent signs only the last opens a directive.
#include "interpreter/efun_arguments.h"
#include "values/text_scanning.h"

#include <algorithm>

namespace corvane {
namespace {

/// Where the next directive begins; the end of the format when there is none.
std::size_t find_directive(std::string_view format)
{
    const std::size_t run = format.find('%');
    if (run == std::string_view::npos)
        return format.size();
    return std::min(format.find_first_not_of('%', run), format.size()) - 1;
}

class format_scanner {
public:
    format_scanner(std::string_view input, std::string_view format) : input_{input}, format_{format} {}

    /// Stores into one of `targets` after the other, and returns how many it has reached.
    int scan(std::span<svalue> targets)
    {
        int stored = 0;
        for (goes_on_ = skip_leading_literal(); goes_on_ && stored < std::ssize(targets); ++stored) {
            const auto value = next_value();
            if (!value)
                break;
            move_value(targets[stored], *value);
        }
        return stored;
    }

private:
    void advance(std::size_t in_input, std::size_t in_format)
    {
        input_.remove_prefix(in_input);
        format_.remove_prefix(in_format);
    }

    bool skip_leading_literal()
    {
        const std::size_t length = find_directive(format_);
        if (length == format_.size() || !input_.starts_with(format_.substr(0, length)))
            return false;
        advance(length, length);
        return true;
    }

    /// With a reference for the caller.
    std::optional<svalue> next_value()
    {
        // Input beyond the end of the format goes to one more variable.
        if (format_.empty())
            return input_.empty() ? std::nullopt : std::optional{rest_of_input()};

        const char letter = format_.size() > 1 ? format_[1] : '\0';
        if (letter != 'd' && letter != 's')
            raise_runtime_error("Bad type : '%%%.1s' in sscanf fmt string.\n", format_.substr(1).data());
        advance(0, 2);
        return letter == 'd' ? next_number() : next_string();
    }

    svalue rest_of_input()
    {
        goes_on_ = false;
        return new_string_value(input_);
    }

    std::optional<svalue> next_number()
    {
        const auto number = scan_integer(input_);
        if (!number)
            return std::nullopt;
        // Behind a number a percent sign that the input has too is literal text, as in "%d% of %s".
        const std::size_t alike =
            std::mismatch(format_.begin(), format_.end(), input_.begin(), input_.end()).first - format_.begin();
        advance(alike, alike);
        goes_on_ = format_.starts_with('%');
        return int_value(*number);
    }

    std::optional<svalue> next_string()
    {
        if (format_.empty())
            return rest_of_input();
        const std::string_view literal = format_.substr(0, find_directive(format_));
        if (literal.empty())
            raise_runtime_error("Illegal to have 2 adjacent %%'s in fmt string in sscanf.\n");

        const std::size_t length = find_text(input_, literal);
        if (length == std::string_view::npos)
            return std::nullopt;
        const std::string_view piece = input_.substr(0, length);
        advance(length + literal.size(), literal.size());
        return new_string_value(piece);
    }

    std::string_view input_;
    std::string_view format_; ///< at a directive or at its end, between two values
    bool goes_on_ = false;
};

} // namespace

svalue* efun_sscanf(svalue* sp)
{
    if (argument_count() < 2)
        raise_bad_argument(argument_count() + 1);
    const auto input = string_argument(sp, 1);
    const auto format = string_argument(sp, 2);
    for (int number = 3; number <= argument_count(); ++number)
        typed_argument(sp, number, T_LVALUE);
    return replace_with_int(sp, format_scanner{input, format}.scan(arguments_from(sp, 3)));
}

} // namespace corvane
