#include "interpreter/efun_arguments.h"
#include "text/regexp.h"

#include <algorithm>
#include <vector>

namespace corvane {
namespace {

array& matching_items(array& items, const compiled_regexp& pattern)
{
    std::vector<svalue> matching;
    for (const svalue& item : items) {
        if (item.type != T_STRING)
            continue;
        ++eval_cost;
        if (regexp_execute(pattern, item.text()))
            matching.push_back(item);
    }
    return copy_to_array(matching);
}

/// The text before each match, the match, and what is left after the last.
array& regexplode(std::string_view text, const compiled_regexp& pattern)
{
    std::vector<std::string_view> pieces;
    std::int64_t count = 1;
    std::size_t piece_start = 0;
    std::size_t scan = 0;
    do {
        const auto match = regexp_execute(pattern, text.substr(scan));
        if (!match)
            break;
        const std::string_view matched = match->whole();
        const std::size_t match_start = matched.data() - text.data();
        // Too many pieces are only counted, for the error to tell their number.
        if ((count += 2) <= max_array_size)
            pieces.insert(pieces.end(), {text.substr(piece_start, match_start - piece_start), matched});
        piece_start = match_start + matched.size();
        scan = matched.empty() ? piece_start + 1 : piece_start;
    } while (scan < text.size());
    pieces.push_back(text.substr(piece_start));

    owned_array result{allocate(count)};
    std::transform(pieces.begin(), pieces.end(), result.get().begin(),
                   [](std::string_view piece) { return new_string_value(piece); });
    return result.take();
}

} // namespace

svalue* efun_regexp(svalue* sp)
{
    array& items = array_argument(sp, 1);
    const auto source = string_argument(sp, 2);
    if (items.size == 0)
        return replace_with_array(sp, empty_array);
    const owned_block<compiled_regexp> pattern{regexp_compile(source)};
    return pattern ? replace_with_array(sp, matching_items(items, *pattern)) : replace_with_int(sp, 0);
}

svalue* efun_regexplode(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    const owned_block<compiled_regexp> pattern{regexp_compile(string_argument(sp, 2))};
    return pattern ? replace_with_array(sp, regexplode(text, *pattern)) : replace_with_int(sp, 0);
}

} // namespace corvane
