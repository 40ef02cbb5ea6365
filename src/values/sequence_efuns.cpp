// Finding something in a string or an array, and cutting a piece out of one.
#include "interpreter/efun_arguments.h"
#include "values/text_scanning.h"

#include <algorithm>
#include <climits>

namespace corvane {
namespace {

constexpr int absent = -1;

/// The code 0 finds the end.
int index_of_character(std::string_view text, std::int32_t code)
{
    // Without this test the cast below would wrap: 353 would be searched for as 97, the letter a.
    if (code < 0 || code > UCHAR_MAX)
        return absent;
    // In "abc" the code 0 gives 3, the index just past the last character.
    const std::size_t index = code == 0 ? text.size() : text.find(static_cast<char>(code));
    return index == std::string_view::npos ? absent : static_cast<int>(index);
}

int index_of_item(array& items, const svalue& wanted, const char* efun)
{
    if (wanted.type == T_LVALUE)
        raise_runtime_error("Reference passed to %s()\n", efun);
    const svalue* const found = std::find_if(items.begin(), items.end(), [&](svalue& item) {
        // A destructed object counts as 0, so it is cleared in the array itself before the types
        // are compared. A search for anything else leaves it alone.
        if (item.type == T_OBJECT && wanted.is_zero())
            clear_if_destructed(item);
        if (item.type != wanted.type)
            return false;
        return item.type == T_INT ? item.payload == wanted.payload : values_equal(item, wanted);
    });
    return found == items.end() ? absent : static_cast<int>(found - items.begin());
}

/// Ends an efun with the index of one argument within another, which is a string or an array.
svalue* replace_with_index(svalue* sp, int container_number, int wanted_number, const char* efun)
{
    const svalue& container = argument(sp, container_number);
    // In a string the wanted argument must be a number, the character's code; in an array it may
    // have any type but a reference.
    if (container.type == T_STRING)
        return replace_with_int(sp, index_of_character(container.text(), int_argument(sp, wanted_number)));
    return replace_with_int(sp, index_of_item(array_argument(sp, container_number), argument(sp, wanted_number), efun));
}

/// A negative index counts from the end.
std::int64_t from_either_end(std::int32_t index, std::int64_t length)
{
    // Added in 64 bits. With length 5, -1 gives 4 but -7 gives -2, so the result can still lie
    // outside.
    return index < 0 ? index + length : index;
}

std::size_t start_within(std::string_view text, std::int32_t index)
{
    // The end itself is allowed, so substr() cannot throw: with 5 characters, 9 gives 5 and -7
    // gives 0.
    return std::clamp<std::int64_t>(from_either_end(index, std::ssize(text)), 0, std::ssize(text));
}

} // namespace

svalue* efun_member(svalue* sp)
{
    // A mapping has no positions, so the answer only tells whether the key exists.
    if (const svalue& container = argument(sp, 1); container.type == T_MAPPING)
        return replace_with_truth(sp, find_mapping_entry(container.as_mapping(), *sp) != nullptr);
    return replace_with_index(sp, 1, 2, "member");
}

svalue* efun_member_array(svalue* sp)
{
    // Takes the wanted value first and the container second, the reverse of member.
    return replace_with_index(sp, 2, 1, "member_array");
}

svalue* efun_strstr(svalue* sp)
{
    const auto text = string_argument(sp, 1);
    const auto wanted = string_argument(sp, 2);
    const std::size_t start = start_within(text, int_argument(sp, 3));
    const std::size_t distance = find_text(text.substr(start), wanted);
    // The distance counts from start, which is added back: "an" in "banana" from 2 is found at 1
    // in "nana", which makes 3.
    return replace_with_int(sp, distance == std::string_view::npos ? absent : static_cast<int>(start + distance));
}

svalue* efun_extract1(svalue* sp)
{
    return &typed_argument(sp, 1, T_STRING);
}

svalue* efun_extract2(svalue* sp)
{
    if (const svalue& whole = argument(sp, 1); whole.type == T_STRING)
        return replace_with_string(sp, whole.text().substr(start_within(whole.text(), int_argument(sp, 2))));
    array& items = array_argument(sp, 1);
    const auto from = static_cast<int>(from_either_end(int_argument(sp, 2), items.size));
    return replace_with_array(sp, copy_array_range(items, from, items.size - 1));
}

svalue* efun_extract(svalue* sp)
{
    const std::int32_t from = int_argument(sp, 2);
    const std::int32_t to = int_argument(sp, 3);
    if (const svalue& whole = argument(sp, 1); whole.type == T_ARRAY)
        return replace_with_array(sp, copy_array_range(whole.as_array(), from, to));

    const auto text = string_argument(sp, 1);
    const std::size_t start = start_within(text, from);
    // Both ends are included. For "hello" from 1 to -2, the end becomes 3 and the length 3 + 1 - 1
    // = 3, which gives "ell". A range that ends before it starts is raised to length 0 below, and
    // one that runs past the end is cut by substr().
    const std::int64_t length = from_either_end(to, std::ssize(text)) + 1 - static_cast<std::int64_t>(start);
    return replace_with_string(sp, text.substr(start, std::max<std::int64_t>(length, 0)));
}

} // namespace corvane
