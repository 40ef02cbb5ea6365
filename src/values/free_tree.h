// The free large blocks, in an AVL tree ordered by size.
//
// A node lies in the payload of its block, so the tree needs no memory of its
// own. Nodes know their parents: a block that is about to be merged with a
// neighbour leaves the tree without a search. Equal sizes are inserted to the
// right, though rotations may later bring them to either side.
#pragma once

#include "values/poison.h"

#include <array>

namespace corvane {

struct free_node {
    hidden_word size; ///< of the block, in words
    hidden_link<free_node> parent;
    std::array<hidden_link<free_node>, 2> children; ///< the smaller blocks, then the larger
    hidden_word balance;                            ///< the right subtree's height less the left one's
};

class free_tree {
public:
    void insert(free_node& node, std::int32_t size);
    void remove(free_node& node);

    /// Puts `moved` where `node` stands, with a new size, if the order allows it there: that saves a removal and an
    /// insertion when a block shrinks or grows. The tree keeps its shape. False, and nothing done, when it does not.
    bool replace(free_node& node, free_node& moved, std::int32_t size);

    /// The smallest block of at least `size`; of equal ones, that nearest the root. Null when there is none.
    free_node* find_at_least(std::int32_t size) const;

    const free_node* root() const { return root_; }

private:
    void put_in_place_of(free_node& old_node, free_node* new_node);
    free_node& lift(free_node& node, int side);
    free_node& rebalance(free_node& node, int heavy_side);
    void note_growth(free_node& subtree);
    void note_shrinking(free_node* node, int side);

    free_node* root_ = nullptr;
};

} // namespace corvane
