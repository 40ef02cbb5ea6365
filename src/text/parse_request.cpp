/*
 * Gives the matchers their access to lvalues, their words and candidates, and the accounting for
 * their work. Values handed to store change owner, while the pointers and views that the other
 * functions return are borrowed and need their source to stay alive.
 */
#include "text/parse_request.h"

#include "interpreter/eval_cost.h"
#include "values/explode.h"
#include "values/lvalue.h"

namespace corvane {
namespace {

// In characters compared.
constexpr std::size_t work_per_comparison = 32;
// This makes 8192, so 256 comparisons of an empty text cost one tick.
constexpr std::size_t work_per_tick = 256 * work_per_comparison;

} // namespace

void parse_request::store(std::size_t index, svalue value)
{
    if (has_lvalue(index))
        move_value(lvalues_[index], value);
    else
        release_value(value);
}

array* parse_request::array_in(std::size_t index) const
{
    if (!has_lvalue(index))
        return nullptr;
    // No reference is added: the array lives only as long as something else holds it.
    const svalue& held = final_target(lvalues_[index]);
    return held.type == T_ARRAY ? &held.as_array() : nullptr;
}

void parse_request::count_comparison(std::string_view text)
{
    for (unpaid_work_ += work_per_comparison + text.size(); unpaid_work_ >= work_per_tick;
         unpaid_work_ -= work_per_tick) {
        // The cost counts up from below zero, and reaching zero means that the ticks are used up.
        if (++evaluation.cost >= 0)
            stop_long_evaluation();
    }
}

std::vector<std::string_view> split_at_blanks(std::string_view text)
{
    const owned_array pieces{explode_skipping_leading(text, " ")};
    std::vector<std::string_view> words;
    // The pieces are freed on return, so just their lengths are used to place views in `text`. For
    // "a  b" the views begin at 0, 2 and 3, the middle one being empty.
    std::size_t start = text.find_first_not_of(' ');
    for (const svalue& piece : pieces.get())
        start += words.emplace_back(text.substr(start, piece.text().size())).size() + 1;
    return words;
}

std::vector<object*> objects_among(array& items)
{
    std::vector<object*> objects;
    for (const svalue& item : items) {
        if (item.type == T_OBJECT && !item.as_object().destructed())
            objects.push_back(&item.as_object());
    }
    return objects;
}

svalue new_item_list(int number, std::span<object* const> objects)
{
    // One more than the objects, for the number in front.
    array& list = allocate(1 + std::ssize(objects));
    svalue* item = list.begin();
    *item++ = int_value(number);
    for (object* const ob : objects)
        *item++ = new_object_value(ob);
    return array_value(list);
}

} // namespace corvane
