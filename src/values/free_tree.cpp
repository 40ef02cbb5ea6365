#include "values/free_tree.h"

namespace corvane {
namespace {

constexpr int left = 0;
constexpr int right = 1;

constexpr int opposite(int side)
{
    return 1 - side;
}

/// The balance of a node whose subtree on `side` is the higher one.
constexpr int leaning(int side)
{
    return side == right ? 1 : -1;
}

free_node* child(const free_node& node, int side)
{
    return node.children[side].get();
}

int side_of(const free_node& node, const free_node& parent)
{
    return child(parent, right) == &node ? right : left;
}

void attach(free_node& parent, int side, free_node* subtree)
{
    parent.children[side].set(subtree);
    if (subtree)
        subtree->parent.set(&parent);
}

free_node& leftmost(free_node& subtree)
{
    free_node* node = &subtree;
    while (free_node* const smaller = child(*node, left))
        node = smaller;
    return *node;
}

/// The node before or after this one in the order of sizes, on that side; null at the end.
const free_node* neighbour(const free_node& node, int side)
{
    if (const free_node* nearer = child(node, side)) {
        while (const free_node* const further = child(*nearer, opposite(side)))
            nearer = further;
        return nearer;
    }
    const free_node* from = &node;
    for (const free_node* up = node.parent.get(); up; from = up, up = up->parent.get()) {
        if (child(*up, opposite(side)) == from)
            return up;
    }
    return nullptr;
}

} // namespace

bool free_tree::replace(free_node& node, free_node& moved, std::int32_t size)
{
    // Only the neighbour towards which the size moves can be passed.
    const std::int32_t old_size = node.size.get();
    const free_node* const passed = size < old_size ? neighbour(node, left) : neighbour(node, right);
    if (passed && (size < old_size ? passed->size.get() > size : passed->size.get() < size))
        return false;

    if (&moved != &node) {
        put_in_place_of(node, &moved);
        attach(moved, left, child(node, left));
        attach(moved, right, child(node, right));
        moved.balance.set(node.balance.get());
    }
    moved.size.set(size);
    return true;
}

free_node* free_tree::find_at_least(std::int32_t size) const
{
    free_node* best = nullptr;
    for (free_node* node = root_; node;) {
        const std::int32_t found = node->size.get();
        if (found == size)
            return node;
        if (found > size && (!best || found < best->size.get()))
            best = node;
        node = child(*node, found < size ? right : left);
    }
    return best;
}

void free_tree::insert(free_node& node, std::int32_t size)
{
    node.size.set(size);
    node.balance.set(0);
    attach(node, left, nullptr);
    attach(node, right, nullptr);

    if (!root_) {
        node.parent.set(nullptr);
        root_ = &node;
        return;
    }
    for (free_node* parent = root_;;) {
        const int side = size < parent->size.get() ? left : right;
        if (!child(*parent, side)) {
            attach(*parent, side, &node);
            break;
        }
        parent = child(*parent, side);
    }
    note_growth(node);
}

void free_tree::remove(free_node& node)
{
    // A node with two children is replaced by its successor, so the place that falls empty has at most one.
    free_node& leaving = child(node, left) && child(node, right) ? leftmost(*child(node, right)) : node;
    free_node* shrunk = leaving.parent.get();
    const int side = shrunk ? side_of(leaving, *shrunk) : left;
    put_in_place_of(leaving, child(leaving, child(leaving, left) ? left : right));

    if (&leaving != &node) {
        put_in_place_of(node, &leaving);
        attach(leaving, left, child(node, left));
        attach(leaving, right, child(node, right));
        leaving.balance.set(node.balance.get());
        if (shrunk == &node)
            shrunk = &leaving;
    }
    note_shrinking(shrunk, side);
}

void free_tree::put_in_place_of(free_node& old_node, free_node* new_node)
{
    if (free_node* const parent = old_node.parent.get()) {
        attach(*parent, side_of(old_node, *parent), new_node);
        return;
    }
    root_ = new_node;
    if (new_node)
        new_node->parent.set(nullptr);
}

/// One rotation: the child on `side` takes the node's place, and is returned. Balances are the caller's.
free_node& free_tree::lift(free_node& node, int side)
{
    free_node& lifted = *child(node, side);
    put_in_place_of(node, &lifted);
    attach(node, side, child(lifted, opposite(side)));
    attach(lifted, opposite(side), &node);
    return lifted;
}

/// Mends a node that is two levels higher on one side. Returns the subtree's new top.
free_node& free_tree::rebalance(free_node& node, int heavy_side)
{
    const int heavy = leaning(heavy_side);
    free_node& heavy_child = *child(node, heavy_side);

    if (heavy_child.balance.get() != -heavy) {
        const bool was_level = heavy_child.balance.get() == 0;
        node.balance.set(was_level ? heavy : 0);
        heavy_child.balance.set(was_level ? -heavy : 0);
        return lift(node, heavy_side);
    }

    free_node& grandchild = lift(heavy_child, opposite(heavy_side));
    node.balance.set(grandchild.balance.get() == heavy ? -heavy : 0);
    heavy_child.balance.set(grandchild.balance.get() == -heavy ? heavy : 0);
    grandchild.balance.set(0);
    return lift(node, heavy_side);
}

/// Walks up from a subtree that has become one level higher, as far as that shows.
void free_tree::note_growth(free_node& subtree)
{
    free_node* grown = &subtree;
    while (free_node* const node = grown->parent.get()) {
        const int side = side_of(*grown, *node);
        const int before = node->balance.get();
        if (before == leaning(side)) {
            rebalance(*node, side);
            return;
        }
        node->balance.set(before + leaning(side));
        if (before != 0)
            return;
        grown = node;
    }
}

/// Walks up from a node whose subtree on `side` has become one level lower, as far as that shows.
void free_tree::note_shrinking(free_node* node, int side)
{
    while (node) {
        if (node->balance.get() == leaning(opposite(side)))
            node = &rebalance(*node, opposite(side));
        else
            node->balance.set(node->balance.get() - leaning(side));

        free_node* const parent = node->parent.get();
        if (node->balance.get() != 0 || !parent)
            return;
        side = side_of(*node, *parent);
        node = parent;
    }
}

} // namespace corvane
