// The efuns regexp and regexplode.
#include "interpreter/efun_arguments.h"
#include "text/regexp.h"

#include <vector>

namespace corvane {
namespace {

array& matching_items(array& items, const compiled_regexp& pattern)
{
    std::vector<svalue> matching;
    for (const svalue& item : items) {
        if (item.type != T_STRING)
            continue;
        ++evaluation.cost;
        if (regexp_execute(pattern, item.text()))
            matching.push_back(item);
    }
    return copy_to_array(matching);
}

/// The text before each match, the match, and what is left after the last.
array& regexplode(std::string_view text, const compiled_regexp& pattern)
{
    // Matches beyond what an array holds are only counted, for the error to tell their number.
    const regexp_matches matches = regexp_execute_repeatedly(pattern, text, max_array_size / 2);
    owned_array pieces{allocate(2 * matches.count + 1)};
    svalue* piece = pieces.get().begin();
    for (const std::string_view match : matches.kept) {
        *piece++ = new_string_value({text.begin(), match.begin()});
        *piece++ = new_string_value(match);
        text = {match.end(), text.end()};
    }
    *piece = new_string_value(text);
    return pieces.take();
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
