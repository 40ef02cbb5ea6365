/*
 * Turns the text of one saved value into live values without recursion. After the shapes are
 * measured, read() repeats one step: begin a value, store it in the innermost open container or
 * the target, then either open it for filling or pass its delimiter, and close whatever is full.
 * The text, the shapes and the open containers are replaced at each call, but the numbered values
 * stay, so that a later variable can refer to a container from an earlier one. Values must
 * therefore be read in file order.
 */
#include "files/value_reader.h"

#include "files/save_format.h"
#include "values/array.h"
#include "values/mapping.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

constexpr int decimal = 10;
constexpr int hexadecimal = 16;

/// At least the base for a character that is no digit.
int digit_value(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'A' && character <= 'F')
        return character - 'A' + decimal;
    // 'a' gives 10 and 'g' 16, so one comparison with the base ends a number in either base.
    return character >= 'a' ? character - 'a' + decimal : hexadecimal;
}

char unescape(char letter)
{
    // A letter without an escape of its own stands for itself.
    const std::size_t escape = escape_letters.find(letter);
    return escape == std::string_view::npos ? letter : escaped_bytes[escape];
}

} // namespace

bool value_reader::skip(std::string_view expected)
{
    if (!rest_.starts_with(expected))
        return false;
    rest_.remove_prefix(expected.size());
    return true;
}

/// Wraps at 32 bits. None when there is no digit.
std::optional<std::uint32_t> value_reader::read_digits(int base)
{
    std::optional<std::uint32_t> number;
    for (; !rest_.empty() && digit_value(rest_.front()) < base; rest_.remove_prefix(1))
        number = number.value_or(0) * base + digit_value(rest_.front());
    return number;
}

std::optional<svalue> value_reader::read_string()
{
    std::string text;
    for (std::size_t position = 0; position < rest_.size(); ++position) {
        const char byte = rest_[position];
        if (byte == '"') {
            rest_.remove_prefix(position + 1);
            return shared_string_value(share_string_or_raise(text));
        }
        // The position moves on within the condition, so an escaped quote is never tested as the
        // closing one.
        if (byte == '\\' && ++position < rest_.size())
            text += unescape(rest_[position]);
        else
            text += byte == old_newline ? '\n' : byte;
    }
    return std::nullopt;
}

bool value_reader::read_old_string(std::string_view text, svalue& target)
{
    // Dropped unexamined: the caller must have seen the opening quote. Quotes further in are kept,
    // as only the last one before the newline ends the string.
    text.remove_prefix(1);
    if (!text.ends_with("\"\n"))
        return false;
    std::string decoded{text.substr(0, text.size() - 2)};
    std::ranges::replace(decoded, old_newline, '\n');
    target = shared_string_value(share_string_or_raise(decoded));
    return true;
}

std::optional<svalue> value_reader::read_number()
{
    // Kept for read_float, whose decimal form includes the sign and the digits already passed.
    const char* const start = rest_.data();
    const bool is_negative = skip("-");
    const std::optional<std::uint32_t> magnitude = read_digits(decimal);
    if (!magnitude)
        return std::nullopt;
    if (rest_.starts_with('.'))
        return read_float(start);
    // Negating while still unsigned avoids signed overflow: -2147483648 has the magnitude 2^31,
    // and 0 - 2^31 wraps to the same bits, which are the smallest int.
    return int_value(static_cast<std::int32_t>(is_negative ? 0 - *magnitude : *magnitude));
}

std::optional<svalue> value_reader::read_float(const char* start)
{
    rest_.remove_prefix(fraction_length(rest_));
    const std::string decimal_form{start, rest_.data()};

    std::optional<std::uint32_t> exponent;
    std::optional<std::uint32_t> mantissa;
    const bool has_exact_form = skip("=");
    // The mantissa is read only behind an exponent and a ':', so a mantissa implies that there is
    // an exponent too.
    if (has_exact_form && (exponent = read_digits(hexadecimal)) && skip(":"))
        mantissa = read_digits(hexadecimal);
    skip_to_delimiter();

    // Unless exact floats are trusted the decimal form decides, and a malformed exact form does no
    // harm.
    if (!has_exact_form || !exact_floats_)
        return float_value(std::strtod(decimal_form.c_str(), nullptr));
    if (!mantissa)
        return std::nullopt;
    return svalue{T_FLOAT, static_cast<std::int16_t>(*exponent), static_cast<std::int32_t>(*mantissa)};
}

std::optional<svalue> value_reader::begin_container()
{
    // Shapes come in the order of their brackets and point into this same text, so the next one
    // must stand exactly here. That catches a bracket which the two passes took differently.
    if (shapes_begun_ == shapes_.size() || shapes_[shapes_begun_].opening != rest_.data())
        return std::nullopt;
    const container_shape& shape = shapes_[shapes_begun_++];
    rest_.remove_prefix(2);

    if (shape.is_mapping())
        return mapping_value(allocate_mapping(shape.entries, shape.width));
    if (shape.entries > max_array_size)
        return std::nullopt;
    return array_value(allocate(shape.entries));
}

std::optional<svalue> value_reader::begin_plain_value()
{
    if (skip("\""))
        return read_string();
    return rest_.starts_with('(') ? begin_container() : read_number();
}

/// The next value, with one reference; of a container only the opening brackets are read.
std::optional<svalue> value_reader::begin_value()
{
    // Definitions from here on belong to the value about to begin; "<1>=<2>=({" gives it two
    // numbers.
    const std::size_t first_definition = numbered_.size();
    std::optional<svalue> value;
    while (!value && skip("<")) {
        const std::size_t number = read_digits(decimal).value_or(0);
        if (number == numbered_.size() + 1 && skip(">=")) {
            // A zero holds the place until the value exists, so that the next definition gets the
            // next number.
            numbered_.push_back(int_value(0));
            continue;
        }
        // The '=' is refused because it would define a number a second time.
        if (number < 1 || number > numbered_.size() || !skip(">") || rest_.starts_with('='))
            return std::nullopt;
        skip_to_delimiter();
        value = copy_value(numbered_[number - 1]);
    }
    if (!value)
        value = begin_plain_value();

    // Every string here is shared, so copying cannot raise.
    for (std::size_t definition = first_definition; value && definition < numbered_.size(); ++definition)
        numbered_[definition] = copy_value(*value);
    return value;
}

/// What has to follow the value at hand.
char value_reader::delimiter() const
{
    if (open_.empty())
        return '\n';
    const open_container& container = open_.back();
    // With a width of 2, fields 0, 1 and 2 are followed by ':', ';' and ','. Testing the width
    // first lets a key without values end in ','.
    if (!container.shape.is_mapping() || container.field == container.shape.width)
        return ',';
    return container.field == 0 ? ':' : ';';
}

void value_reader::skip_to_delimiter()
{
    // Without a delimiter this leaves nothing, and end_field() then fails.
    rest_.remove_prefix(std::min(rest_.find(delimiter()), rest_.size()));
}

/// Takes over the reference of `value`.
void value_reader::store(svalue value, svalue& outermost)
{
    if (open_.empty()) {
        outermost = value;
        return;
    }
    open_container& container = open_.back();
    if (!container.shape.is_mapping()) {
        container.value.as_array()[container.entries_done] = value;
    } else if (container.field == 0) {
        const owned_value key{value};
        // Serves the fields up to the next key; field 1 goes to values[0].
        container.values = insert_mapping_entry(container.value.as_mapping(), key.get());
    } else {
        // A key that comes twice has values already.
        move_value(container.values[container.field - 1], value);
    }
}

/// Passes the delimiter behind a complete value.
bool value_reader::end_field()
{
    // Taken before the counts change, since they decide the answer. A ',' implies an open
    // container, so back() is valid below.
    const char expected = delimiter();
    if (!skip({&expected, 1}))
        return false;
    if (expected == ',') {
        ++open_.back().entries_done;
        open_.back().field = 0;
    } else if (!open_.empty()) {
        ++open_.back().field;
    }
    return true;
}

bool value_reader::close_finished_containers()
{
    // An empty container is finished as soon as it is opened. Closing one completes an item of its
    // holder, which may be full in turn: in "({({}),})" both close in one call.
    while (!open_.empty() && open_.back().entries_done == open_.back().shape.entries) {
        if (!skip(open_.back().shape.is_mapping() ? "])" : "})"))
            return false;
        // Popped first, so that end_field() looks for the delimiter of the holder and counts
        // there.
        open_.pop_back();
        if (!end_field())
            return false;
    }
    return true;
}

bool value_reader::read(std::string_view text, svalue& target)
{
    auto shapes = measure_containers(text);
    if (!shapes)
        return false;
    rest_ = text;
    shapes_ = std::move(*shapes);
    shapes_begun_ = 0;
    // A call that failed may have left containers open.
    open_.clear();

    do {
        const std::size_t next_shape = shapes_begun_;
        const std::optional<svalue> value = begin_value();
        if (!value)
            return false;
        // Has to come before the push below, or a container would be stored into itself.
        store(*value, target);

        // Only begin_container() advances the count, so a back reference to a container is not
        // opened and filled again.
        if (shapes_begun_ != next_shape)
            open_.push_back({*value, shapes_[next_shape]});
        else if (!end_field())
            return false;
        if (!close_finished_containers())
            return false;
    } while (!open_.empty());
    return true;
}

} // namespace corvane
