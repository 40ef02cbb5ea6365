/*
 * Splits and joins texts in two passes: the first counts the pieces or bytes, the second fills a
 * result allocated at just that size. split relies on the count it is given, so the counting
 * functions must step over delimiters exactly as it does.
 */
#include "values/explode.h"

#include "values/bulk_work.h"
#include "values/text_scanning.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr std::size_t not_found = std::string_view::npos;

// Needs a delimiter that is not empty, since the loop advances by its length; both callers see to
// that.
std::int64_t count_pieces(std::string_view text, std::string_view delimiter)
{
    pay_for(text.size(), work_rate::bytes_searched);
    if (delimiter.size() == 1)
        return 1 + std::count(text.begin(), text.end(), delimiter.front());
    std::int64_t count = 1;
    for (std::size_t end = 0; (end = find_text(text, delimiter)) != not_found; ++count)
        text.remove_prefix(end + delimiter.size());
    return count;
}

bool last_piece_is_empty(std::string_view text, std::string_view delimiter)
{
    for (std::size_t end = 0; (end = find_text(text, delimiter)) != not_found;)
        text.remove_prefix(end + delimiter.size());
    return text.empty();
}

/// The first `count` pieces.
array& split(std::string_view text, std::string_view delimiter, std::int64_t count)
{
    owned_array pieces{allocate(count)};
    for (svalue& piece : pieces.get()) {
        // No delimiter follows the last piece: the search gives not_found, and the minimum takes
        // all that is left.
        const std::size_t length = delimiter.empty() ? 1 : std::min(find_text(text, delimiter), text.size());
        piece = new_string_value(text.substr(0, length));
        text.remove_prefix(std::min(length + delimiter.size(), text.size()));
    }
    return pieces.take();
}

} // namespace

array& explode(std::string_view text, std::string_view delimiter)
{
    return split(text, delimiter, delimiter.empty() ? std::ssize(text) : count_pieces(text, delimiter));
}

array& explode_skipping_leading(std::string_view text, std::string_view delimiter)
{
    if (delimiter.empty()) {
        owned_array whole{allocate(1)};
        whole[0] = new_string_value(text);
        return whole.take();
    }
    while (text.starts_with(delimiter))
        text.remove_prefix(delimiter.size());
    // ",,a,b," is now "a,b,": three pieces, the last one empty, so two are split off. A text of
    // delimiters alone leaves 1 - 1 = 0 pieces.
    return split(text, delimiter, count_pieces(text, delimiter) - (last_piece_is_empty(text, delimiter) ? 1 : 0));
}

svalue implode(array& items, std::string_view separator)
{
    std::size_t strings = 0;
    std::size_t length = 0;
    for (const svalue& item : items) {
        // The items "a", 5, "b" with the separator ", " need 1 + (1 + 2) = 4 bytes; the 5 brings
        // neither text nor separator.
        if (item.type == T_STRING)
            length += item.text().size() + (strings++ > 0 ? separator.size() : 0);
    }

    auto* const joined = static_cast<char*>(allocate_block_or_raise(length + 1));
    pay_for(length, work_rate::bytes_copied);
    char* end = joined;
    for (const svalue& item : items) {
        if (item.type != T_STRING)
            continue;
        const std::string_view text = item.text();
        end = std::copy(text.begin(), text.end(), end);
        // The count now runs down, so no separator follows the last string.
        if (--strings > 0)
            end = std::copy(separator.begin(), separator.end(), end);
    }
    *end = '\0';
    return malloced_string_value(joined);
}

} // namespace corvane
