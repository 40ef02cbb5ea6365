// The entries of a mapping at one moment, for a walk that runs VXC code between
// its steps. The snapshot has its own copies of the keys and guards the mapping,
// so whatever that code adds, deletes or frees, every entry stays usable.
#pragma once

#include "values/mapping.h"

namespace corvane {

class mapping_snapshot {
public:
    struct entry {
        svalue key;
        ptr32<svalue> first_value;
    };

    /// Raises when memory is short.
    explicit mapping_snapshot(mapping& entries);
    mapping_snapshot(const mapping_snapshot&) = delete;
    mapping_snapshot& operator=(const mapping_snapshot&) = delete;
    ~mapping_snapshot();

    int size() const { return size_; }
    entry* begin() const { return entries_.get(); }
    entry* end() const { return begin() + size_; }

    /// The slots in the mapping itself.
    std::span<svalue> values(const entry& of) const { return {of.first_value.get(), width_}; }

private:
    owned_block<entry> entries_;
    mapping& guarded_;
    std::size_t width_;
    int size_ = 0;
};

} // namespace corvane
