// The account of one user id (in compatibility mode: of one creator). Entries are never freed.
#pragma once

#include "values/svalue.h"

namespace corvane {

struct wizlist_entry {
    shared_string name;
    std::int32_t name_length = 0;
    ptr32<wizlist_entry> next;
    std::int32_t score = 0;
    std::int32_t cost = 0;
    std::int32_t heart_beats = 0;
    std::int32_t array_elements = 0;
    std::int32_t mapping_bytes = 0;
    svalue extra_info = int_value(0);
    ptr32<char> error_file;
    ptr32<char> error_message;
    std::int32_t error_line = 0;
    std::int32_t call_out_second = 0;
    std::int32_t call_out_budget = 0;
    std::int32_t reserved[3] = {};
};

static_assert(sizeof(wizlist_entry) == 72);

/// The account of objects without a user id.
inline wizlist_entry default_wizlist_entry;

} // namespace corvane
