// The arrays and mappings that a walk over values has met, so that it handles
// each once although values may be shared or contain themselves. A table lasts
// for one walk, and has at most one entry for each block of the heap.
#pragma once

#include <unordered_map>

namespace corvane {

class seen_table {
public:
    struct entry {
        bool seen_again = false;
        int number = 0; ///< For the walker's own use; a save file's back reference.
    };

    /// Registers the address. True when the walk had met it before.
    bool note_seen_pointer(const void* address)
    {
        const auto [place, is_new] = entries_.try_emplace(address);
        place->second.seen_again = !is_new;
        return !is_new;
    }

    /// Null for an address that has not been registered.
    entry* find(const void* address)
    {
        const auto place = entries_.find(address);
        return place != entries_.end() ? &place->second : nullptr;
    }

private:
    std::unordered_map<const void*, entry> entries_;
};

} // namespace corvane
