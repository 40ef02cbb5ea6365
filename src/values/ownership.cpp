/*
 * Hands a value and whatever is nested in it to one object, charging containers to its uid and
 * binding closures to it. take_up() rebinds a closure at once but only queues a container;
 * transfer() then empties the queue, charging each container and taking up its contents. seen_
 * goes by payload, so a container that holds itself does not loop.
 */
#include "values/ownership.h"

#include "values/array.h"
#include "values/closure_record.h"
#include "values/mapping.h"
#include "values/object_record.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace corvane {
namespace {

/// Works through a list instead of recursing, and takes up each container once.
class owner_change {
public:
    explicit owner_change(object& owner) : owner_{owner} {}

    void transfer(svalue& value)
    {
        take_up(value);
        while (!pending_.empty()) {
            // Copied out first, because taking up the contents may push onto pending_ and move its
            // storage.
            const svalue container = pending_.back();
            pending_.pop_back();
            if (container.type == T_MAPPING)
                set_mapping_owner(container.as_mapping());
            else
                set_array_owner(container.as_array());
        }
    }

private:
    void take_up(svalue& value)
    {
        const bool is_container = value.type == T_ARRAY || value.type == T_QUOTED_ARRAY || value.type == T_MAPPING;
        if (value.type == T_CLOSURE)
            rebind_closure(value, owner_);
        else if (is_container && seen_.insert(value.payload).second)
            pending_.push_back(value);
    }

    void set_array_owner(array& items)
    {
        charge_array_to(items, owner_.uid);
        for (svalue& item : items)
            take_up(item);
    }

    void set_mapping_owner(mapping& entries)
    {
        charge_mapping_to(entries, owner_.uid ? *owner_.uid : default_wizlist_entry);
        rebind_closure_keys(entries);
        walk_mapping_entries(entries, [&](svalue key, std::span<svalue> values) {
            // Closure keys were rebound just before; changing one in place here would leave its
            // entry filed under the old key.
            if (key.type != T_CLOSURE)
                take_up(key);
            for (svalue& value : values)
                take_up(value);
        });
    }

    /// A rebound closure is another key, so its values move to another entry.
    void rebind_closure_keys(mapping& entries)
    {
        // The entries are listed beforehand, because the loop inserts and deletes keys in the
        // mapping itself.
        const mapping_snapshot snapshot{entries};
        for (const auto& entry : snapshot) {
            if (entry.key.type != T_CLOSURE)
                continue;
            owned_value rebound{copy_value(entry.key)};
            rebind_closure(rebound.get(), owner_);
            const std::span<svalue> values = snapshot.values(entry);
            svalue* const new_values = insert_mapping_entry(entries, rebound.get());
            // The same address means that the key did not change, and deleting it would lose the
            // values. Otherwise they are swapped out before m_delete() drops the old entry.
            if (new_values != values.data()) {
                std::swap_ranges(values.begin(), values.end(), new_values);
                m_delete(entries, entry.key);
            }
        }
    }

    object& owner_;
    std::vector<svalue> pending_; ///< holds no references
    std::unordered_set<std::int32_t> seen_;
};

} // namespace

void transfer_value_owner(svalue& value, object& owner)
{
    owner_change{owner}.transfer(value);
}

} // namespace corvane
