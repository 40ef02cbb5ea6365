/*
 * Measures every array and mapping of one saved value in a single pass over its text. Strings and
 * the fractions of floats are passed over whole, so that brackets and colons inside them do not
 * count. What remains drives a stack of open containers, whose counts go into the shape each one
 * refers to.
 */
#include "files/saved_shapes.h"

#include "values/allocator.h"
#include "values/runtime_error.h"

#include <algorithm>

namespace corvane {
namespace {

struct open_container {
    // An index and not a pointer, since the vector of shapes moves as it grows.
    std::size_t shape;
    int values_in_entry = 0;
};

std::size_t string_length(std::string_view text)
{
    // Starts behind the opening quote. In "a\"b" the length goes 1, 2, 4, 5, as the backslash
    // takes the quote with it, and the result is 6. Without a closing quote the result can exceed
    // the text, so the caller has to cap it.
    std::size_t length = 1;
    while (length < text.size() && text[length] != '"')
        length += text[length] == '\\' ? 2 : 1;
    return length + 1;
}

/// As far as the ':' within the exact form, which must not be taken for that behind a key.
std::size_t float_length(std::string_view text)
{
    const std::size_t decimal = fraction_length(text);
    if (!text.substr(decimal).starts_with('='))
        return decimal;
    // For ".5e+00=1:60000000" decimal is 6 and end is 8, so 9 characters are passed; the
    // mantissa's digits then go by singly.
    const std::size_t end = std::min(text.find_first_not_of("0123456789abcdefABCDEF", decimal + 1), text.size());
    return text.substr(end).starts_with(':') ? end + 1 : end;
}

/// How much of the text to pass over as one thing.
std::size_t token_length(std::string_view text)
{
    switch (text.front()) {
    case '"':
        return string_length(text);
    case '.':
        return float_length(text);
    default:
        return 1;
    }
}

bool end_entry(container_shape& shape, open_container& container)
{
    // The first entry sets the width for the rest: after "a":1;2, an entry "b":3, has 1 value
    // against 2 and fails.
    if (shape.entries++ == 0)
        shape.width = container.values_in_entry;
    const bool is_like_the_first = shape.width == container.values_in_entry;
    container.values_in_entry = 0;
    return is_like_the_first;
}

} // namespace

std::size_t fraction_length(std::string_view text)
{
    return std::min(text.find_first_not_of("0123456789eE+-", 1), text.size());
}

std::optional<std::vector<container_shape>> measure_containers(std::string_view text)
{
    std::vector<container_shape> shapes;
    std::vector<open_container> open;

    for (; !text.empty(); text.remove_prefix(std::min(token_length(text), text.size()))) {
        if (text.starts_with("({") || text.starts_with("([")) {
            if (std::ssize(shapes) >= allocator.max_malloced / std::int64_t{sizeof(container_shape)})
                raise_out_of_memory();
            open.push_back({shapes.size()});
            shapes.push_back({text.data()});
            // Only the '(' is passed now; the second bracket character follows as a token without
            // meaning.
            continue;
        }
        if (open.empty())
            continue;

        container_shape& shape = shapes[open.back().shape];
        if (text.starts_with(shape.is_mapping() ? "])" : "})"))
            open.pop_back();
        else if (text.front() == ':' || text.front() == ';') {
            // A key is followed by ':', and each further value of its entry by ';'.
            if ((text.front() == ':') != (open.back().values_in_entry == 0))
                return std::nullopt;
            ++open.back().values_in_entry;
        } else if (text.front() == ',' && !end_entry(shape, open.back()))
            return std::nullopt;
    }
    if (!open.empty())
        return std::nullopt;
    return shapes;
}

} // namespace corvane
