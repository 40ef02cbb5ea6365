#include "values/array.h"
#include "values/main_loop_jobs.h"
#include "values/mapping.h"
#include "values/mapping_parts.h"
#include "values/reserves.h"
#include "values/scoped_value.h"
#include "values/state_reset.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace corvane {
namespace {

constexpr int key_count = 90;

/// Numbers, floats that differ in their lowest bit only, and strings that are not shared.
svalue make_key(int id)
{
    if (id % 3 == 0)
        return int_value(id / 3 - 10);
    if (id % 3 == 1)
        return {T_FLOAT, 1, (1 << 30) + id / 3};
    return new_string_value("key " + std::to_string(id));
}

/// Values are arrays, so that arrays.count shows one that is lost.
svalue boxed(int number)
{
    const svalue item = int_value(number);
    return array_value(copy_to_array({&item, 1}));
}

void compact_all()
{
    merge_dirty_hash_parts(all_mappings.dirty_count);
}

class modelled_mapping {
public:
    mapping& real() { return value_.get().as_mapping(); }

    void store(int id, int number)
    {
        move_value(*insert_mapping_entry(real(), owned_value{make_key(id)}.get()), boxed(number));
        model_[id] = number;
    }

    void erase(int id)
    {
        m_delete(real(), owned_value{make_key(id)}.get());
        model_.erase(id);
    }

    void become_copy_of(modelled_mapping& other)
    {
        move_value(value_.get(), mapping_value(copy_mapping(other.real())));
        model_ = other.model_;
    }

    void add(modelled_mapping& other, bool in_place)
    {
        if (in_place)
            merge_mapping_into(real(), other.real());
        else
            move_value(value_.get(), mapping_value(merge_mappings(real(), other.real())));
        for (const auto& [id, number] : other.model_)
            model_[id] = number;
    }

    void subtract(modelled_mapping& other)
    {
        delete_mapping_keys(real(), other.real());
        for (const auto& entry : std::map{other.model_})
            model_.erase(entry.first);
    }

    void expect_agreement()
    {
        std::map<int, int> found;
        for (int id = 0; id < key_count; ++id) {
            if (const svalue* value = find_mapping_entry(real(), owned_value{make_key(id)}.get()))
                found[id] = value->as_array()[0].payload;
        }
        EXPECT_EQ(found, model_);
        EXPECT_EQ(mapping_size(real()), std::ssize(model_));
        EXPECT_EQ(mapping_snapshot{real()}.size(), std::ssize(model_));
    }

private:
    owned_value value_{mapping_value(allocate_mapping(0, 1))};
    std::map<int, int> model_;
};

class Mapping : public testing::Test {
protected:
    void SetUp() override
    {
        reset_values_state();
        create_shared_string_table();
        string_references_ = shared_strings.asked_for.references;
    }

    void TearDown() override
    {
        EXPECT_EQ(all_mappings.count, 0);
        EXPECT_EQ(all_mappings.dirty_count, 0);
        EXPECT_EQ(sum_mapping_memory(), 0);
        EXPECT_EQ(arrays.count, 0);
        EXPECT_EQ(shared_strings.asked_for.references, string_references_);
    }

private:
    std::uint32_t string_references_ = 0;
};

TEST_F(Mapping, ARandomRunAgreesWithAModelAndFreesEverything)
{
    std::mt19937 random{1};
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    modelled_mapping mappings[4];

    for (int step = 0; step < 20000 && !HasFailure(); ++step) {
        modelled_mapping& one = mappings[below(4)];
        modelled_mapping& other = mappings[below(4)];
        const int choice = below(100);
        if (choice < 55)
            one.store(below(key_count), step);
        else if (choice < 88)
            one.erase(below(key_count));
        else if (choice < 92)
            one.add(other, choice % 2 == 0);
        else if (choice < 93)
            one.become_copy_of(other);
        else if (choice < 95)
            one.subtract(other);
        else
            merge_dirty_hash_parts(below(4));
        if (choice >= 85)
            one.expect_agreement();
    }
}

TEST_F(Mapping, AGuardedSlotOutlivesItsKeyAndBelongsToNoOther)
{
    for (const bool compacted : {false, true}) {
        modelled_mapping entries;
        entries.store(0, 1);
        if (compacted)
            compact_all();
        const owned_value guard{guard_mapping(entries.real())};
        svalue& slot = *find_mapping_entry(entries.real(), make_key(0));

        entries.erase(0);
        const owned_value wider{mapping_value(allocate_mapping(0, 3))};
        insert_mapping_entry(wider.get().as_mapping(), int_value(1));
        merge_mapping_into(entries.real(), wider.get().as_mapping());
        for (int id = 0; id < key_count; ++id)
            entries.store(id, id);

        move_value(slot, boxed(-1));
        entries.expect_agreement();
    }
}

TEST_F(Mapping, EvenlySpacedKeysMakeNoLongChains)
{
    for (const int spacing : {1, 16, 1000, 1024, 0x10001}) {
        const owned_value held{mapping_value(allocate_mapping(0, 0))};
        mapping& entries = held.get().as_mapping();
        for (std::uint32_t key = 0; key < 60000; ++key)
            insert_mapping_entry(entries, int_value(static_cast<std::int32_t>(key * spacing)));

        int longest = 0;
        for (const hash_entry* entry : entries.hash_part->buckets()) {
            for (int length = 1; entry; entry = entry->next)
                longest = std::max(longest, length++);
        }
        EXPECT_LE(longest, 16) << "spacing " << spacing;
    }
}

TEST_F(Mapping, TheOwnerPaysForTheSortedPartOnly)
{
    modelled_mapping entries;
    entries.store(0, 0);
    entries.store(2, 0);
    EXPECT_EQ(default_wizlist_entry.mapping_bytes, 36);
    compact_all();
    EXPECT_EQ(default_wizlist_entry.mapping_bytes, 36 + (8 + 8) + (4 + 8));
}

TEST_F(Mapping, OneTurnCompactsItsShareOfTheDirtyOnes)
{
    std::vector<modelled_mapping> mappings(100);
    for (modelled_mapping& each : mappings)
        each.store(0, 0);
    merge_some_dirty_hash_parts();
    EXPECT_EQ(all_mappings.dirty_count, 95);
    EXPECT_FALSE(mappings[4].real().hash_part);
    EXPECT_TRUE(mappings[5].real().hash_part);
}

TEST_F(Mapping, WithoutRoomToCompactItWorksOn)
{
    constexpr int wide = 100000;
    const owned_value held{mapping_value(allocate_mapping(0, wide))};
    mapping& entries = held.get().as_mapping();
    for (int key = 0; key < 20; ++key)
        *insert_mapping_entry(entries, int_value(key)) = int_value(key);

    {
        const scoped_value no_more_areas{allocator.max_malloced, 1};
        compact_all();
        EXPECT_TRUE(entries.hash_part);
        EXPECT_EQ(all_mappings.dirty_count, 1);
        EXPECT_FALSE(memory.exhausted);
        EXPECT_EQ(find_mapping_entry(entries, int_value(7))->payload, 7);
    }
    // Once there is room again, the mapping that had to wait is compacted too.
    compact_all();
    EXPECT_FALSE(entries.hash_part);
    EXPECT_EQ(all_mappings.dirty_count, 0);
    EXPECT_EQ(find_mapping_entry(entries, int_value(7))->payload, 7);
}

} // namespace
} // namespace corvane
