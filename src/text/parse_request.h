// What the two matchers behind parse_command are given, and what both do with it.
//
// A matcher keeps all its state in the objects of its own call. So the applies that
// it makes may call parse_command again, and an error in one of them leaks nothing.
#pragma once

#include "values/array.h"

#include <vector>

namespace corvane {

/// The arguments of one call, which stay on the value stack throughout.
class parse_request {
public:
    parse_request(std::string_view command_text, std::string_view pattern_text, std::span<svalue> lvalues)
        : command{command_text}, pattern{pattern_text}, lvalues_{lvalues}
    {
    }

    const std::string_view command;
    const std::string_view pattern;

    /// Takes over the reference of `value`, and drops it when there is no lvalue of that index.
    void store(std::size_t index, svalue value);

    /// The array that the lvalue of that index holds, or null.
    array* array_in(std::size_t index) const;

    /// Words, names and candidates multiply, and comparing them runs no VXC code. So each comparison costs a fraction
    /// of a tick, and more when its `text` is long. Raises when the ticks have run out.
    void count_comparison(std::string_view text);

private:
    bool has_lvalue(std::size_t index) const { return index < lvalues_.size() && lvalues_[index].type == T_LVALUE; }

    std::span<svalue> lvalues_;
    std::size_t unpaid_work_ = 0;
};

/// Views into `text`. Leading blanks and one at the end make no word; two in a row elsewhere make an empty one.
/// Raises when there are more words than an array can hold.
std::vector<std::string_view> split_at_blanks(std::string_view text);

/// The objects among `items`, in their order.
std::vector<object*> objects_among(array& items);

/// What %i stores: a new array of `number` and then the `objects`.
[[nodiscard]] svalue new_item_list(int number, std::span<object* const> objects);

} // namespace corvane
