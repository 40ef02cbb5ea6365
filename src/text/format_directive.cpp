#include "text/format_directive.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace corvane {
namespace {

constexpr auto conversions = [] {
    std::array<bool, UCHAR_MAX + 1> table{};
    for (const char c : std::string_view{"OsdicoxXeEfFgG%"})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool is_conversion(char c)
{
    return conversions[static_cast<unsigned char>(c)];
}

class directive_reader {
public:
    directive_reader(std::string_view& format, format_arguments& arguments, format_directive& directive)
        : format_{format}, arguments_{arguments}, directive_{directive}
    {
    }

    void read()
    {
        directive_.argument = &arguments_.take();
        while (!is_conversion(peek()))
            read_modifier();
        directive_.conversion = take();

        if (next_number_ != number_role::width)
            throw format_failure{"Expected presision not found."};
        // Flags that contradict each other cancel out.
        if (left_ != centre_)
            directive_.field.align = left_ ? alignment::left : alignment::centre;
        if (plus_ != blank_)
            directive_.positive_sign = plus_ ? '+' : ' ';
    }

private:
    enum class number_role { width, precision, both };

    char peek() const { return format_.empty() ? '\0' : format_.front(); }
    bool at_digit() const { return peek() >= '0' && peek() <= '9'; }

    char take()
    {
        const char c = peek();
        if (c != '\0')
            format_.remove_prefix(1);
        return c;
    }

    void read_modifier()
    {
        if (at_digit())
            return read_digits();

        switch (take()) {
        case ' ':
            blank_ = true;
            break;
        case '+':
            plus_ = true;
            break;
        case '-':
            left_ = true;
            break;
        case '|':
            centre_ = true;
            break;
        case '=':
            directive_.column_mode = true;
            break;
        case '#':
            directive_.table_mode = true;
            break;
        case '@':
            directive_.array_mode = true;
            break;
        case '.':
            next_number_ = number_role::precision;
            break;
        case ':':
            next_number_ = number_role::both;
            break;
        case '*':
            return take_number_from_argument();
        case '\'':
            return read_pad();
        default:
            throw format_failure{"Error in format string."};
        }
    }

    void read_digits()
    {
        std::int64_t number = take() - '0';
        const bool is_leading_zero = number == 0 && (peek() == '*' || (at_digit() && peek() != '0'));
        if (is_leading_zero && next_number_ != number_role::precision) {
            directive_.field.pad = "0";
            return;
        }
        while (at_digit())
            number = std::min<std::int64_t>(number * 10 + (take() - '0'), INT32_MAX);
        set_number(number);
    }

    void take_number_from_argument()
    {
        if (directive_.argument->type != T_INT)
            throw format_failure{"Incorrect argument type to *."};
        set_number(directive_.argument->payload);
        directive_.argument = &arguments_.take();
    }

    void set_number(std::int64_t number)
    {
        const number_role role = std::exchange(next_number_, number_role::width);
        if (role == number_role::precision) {
            directive_.precision = static_cast<std::size_t>(std::max<std::int64_t>(number, 0));
            return;
        }
        left_ = left_ || number < 0;
        directive_.field.width = static_cast<std::size_t>(number < 0 ? -number : number);
        if (role == number_role::both)
            directive_.precision = directive_.field.width;
    }

    void read_pad()
    {
        std::size_t length = 0;
        while (length < format_.size() && format_[length] != '\'')
            length += format_[length] == '\\' ? 2 : 1;
        if (length >= format_.size())
            throw format_failure{"Unexpected end of format string."};
        if (length == 0)
            throw format_failure{"Null pad string specified."};
        directive_.field.pad = format_.substr(0, length);
        format_.remove_prefix(length + 1);
    }

    std::string_view& format_;
    format_arguments& arguments_;
    format_directive& directive_;
    number_role next_number_ = number_role::width;
    bool left_ = false;
    bool centre_ = false;
    bool plus_ = false;
    bool blank_ = false;
};

} // namespace

format_directive read_directive(std::string_view& format, format_arguments& arguments)
{
    format_directive directive;
    directive_reader{format, arguments, directive}.read();
    return directive;
}

} // namespace corvane
