#include "world/call_out_index.h"

#include "values/allocator.h"
#include "values/ptr32.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace corvane {
namespace {

/// One node in four reaches each level above the lowest, so 16 levels serve four thousand million seconds.
constexpr int max_height = 16;

/// Its links, one for each level that it reaches, follow it in its block.
struct second_node {
    // In halves, since a block is aligned to 4 bytes only.
    std::uint32_t second_low = 0;
    std::uint32_t second_high = 0;
    ptr32<call_out_entry> last;
    std::int32_t height = 0;

    std::int64_t second() const { return static_cast<std::int64_t>(std::uint64_t{second_high} << 32 | second_low); }
    void set_second(std::int64_t second)
    {
        second_low = static_cast<std::uint32_t>(second);
        second_high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(second) >> 32);
    }
    ptr32<second_node>* links() { return reinterpret_cast<ptr32<second_node>*>(this + 1); }
};

/// The skip list, with the node that it keeps ready for the next second.
struct second_index {
    /// The links into each level, before its first node.
    std::array<ptr32<second_node>, max_height> heads{};

    /// The levels that a node has ever reached; those above are empty.
    int used_height = 0;

    /// What the next add_due_second takes.
    second_node* spare = nullptr;

    /// A generator of its own, since the game's random numbers must not change with the call_outs that it makes.
    std::uint32_t height_bits = 0x2545f491;
};
second_index due_seconds;

int random_height()
{
    due_seconds.height_bits ^= due_seconds.height_bits << 13;
    due_seconds.height_bits ^= due_seconds.height_bits >> 17;
    due_seconds.height_bits ^= due_seconds.height_bits << 5;
    int height = 1;
    for (std::uint32_t bits = due_seconds.height_bits; height < max_height && (bits & 3) == 0; bits >>= 2)
        ++height;
    return height;
}

struct search_path {
    /// For each level, the link behind which a node of the second stands or would stand.
    std::array<ptr32<second_node>*, max_height> links{};
    /// The node of the latest second before it.
    second_node* before = nullptr;

    /// The node of the second, or null.
    second_node* node_of(std::int64_t second) const
    {
        second_node* const node = *links[0];
        return node && node->second() == second ? node : nullptr;
    }
};

search_path path_to(std::int64_t second)
{
    search_path path;
    ptr32<second_node>* level_links = due_seconds.heads.data();
    for (int level = max_height - 1; level >= due_seconds.used_height; --level)
        path.links[level] = &due_seconds.heads[level];
    for (int level = due_seconds.used_height - 1; level >= 0; --level) {
        while (level_links[level] && level_links[level]->second() < second) {
            path.before = level_links[level];
            level_links = path.before->links();
        }
        path.links[level] = &level_links[level];
    }
    return path;
}

second_node& node_of(std::int64_t second)
{
    second_node* const node = path_to(second).node_of(second);
    if (!node)
        fatal_error("A call_out's second is not in the index.\n");
    return *node;
}

} // namespace

second_search search_second(std::int64_t second)
{
    const search_path path = path_to(second);
    second_search found;
    if (path.before) {
        found.before = path.before->second();
        found.last_before = path.before->last;
    }
    found.found = path.node_of(second) != nullptr;
    return found;
}

call_out_entry* last_due_in(std::int64_t second)
{
    const second_node* const node = path_to(second).node_of(second);
    return node ? node->last.get() : nullptr;
}

void reserve_due_second()
{
    if (due_seconds.spare)
        return;
    const int height = random_height();
    void* const block = allocate_permanent_block(sizeof(second_node) + height * sizeof(ptr32<second_node>));
    if (!block)
        raise_out_of_memory();
    due_seconds.spare = new (block) second_node;
    due_seconds.spare->height = height;
}

void add_due_second(std::int64_t second, call_out_entry& last)
{
    if (!due_seconds.spare)
        fatal_error("No room was reserved for a call_out's second.\n");
    second_node& node = *std::exchange(due_seconds.spare, nullptr);
    node.set_second(second);
    node.last = &last;
    const search_path path = path_to(second);
    for (int level = 0; level < node.height; ++level)
        node.links()[level] = std::exchange(*path.links[level], &node);
    due_seconds.used_height = std::max(due_seconds.used_height, node.height);
}

void set_last_due_in(std::int64_t second, call_out_entry& last)
{
    node_of(second).last = &last;
}

void remove_due_second(std::int64_t second)
{
    const search_path path = path_to(second);
    second_node* const node = path.node_of(second);
    if (!node)
        fatal_error("A call_out's second is not in the index.\n");
    // On each level that it reaches, it is the node behind the link of the path.
    for (int level = 0; level < node->height; ++level)
        *path.links[level] = node->links()[level];
    free_permanent_block(node);
}

void renumber_due_second(std::int64_t second, std::int64_t renumbered)
{
    node_of(second).set_second(renumbered);
}

void reset_call_out_index()
{
    due_seconds = {};
}

} // namespace corvane
