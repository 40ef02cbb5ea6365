// Association lists: an array of arrays of one length, the first of which holds
// keys in the alist order, so that a key is found by halving.
//
// That order is by payload, then tag, then subtype. So numbers go by value, and
// strings by the address of their shared string: a string that is looked at as a
// key becomes a shared one where it lies. The set operations on arrays use it too.
//
// No function here consumes an operand, and every result has one reference.
#pragma once

#include "values/array.h"

namespace corvane {

/// A new alist from `columns`, which are one or more arrays of one size: the first sorted, the others permuted alike.
[[nodiscard]] array& order_alist(std::span<svalue> columns);

/// Where `key` is in the ordered `keys`, or where it would be inserted.
int alist_search(const svalue& key, array& keys);

/// Where `key` is in the ordered `keys`, or -1.
int assoc(const svalue& key, array& keys);

/// A new alist in which the key `row[0]` has the values that follow it. `row` is as long as `columns`.
[[nodiscard]] array& insert_alist(std::span<const svalue> row, std::span<svalue> columns);

/// The items that two ordered arrays have in common.
[[nodiscard]] array& intersect_alist(array& left, array& right);

/// The items that any two arrays have in common, in the alist order.
[[nodiscard]] array& array_intersection(array& left, array& right);

/// The items of `left` that are not in `right`, in their order.
[[nodiscard]] array& array_difference(array& left, array& right);

/// The count phase of the garbage collector.
void alist_gc_count_refs();

/// Forgets the string that alist_search placed last, as at program start.
void reset_alist_placement();

} // namespace corvane
