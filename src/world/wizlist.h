// The accounts of all user ids: a list, newest first, that only grows.
// Its figures decay every hour, so that they tell of the recent past.
#pragma once

#include "values/wizlist_entry.h"

namespace corvane {

/// The accounts, and when their figures decay next.
struct wizlist_table {
    ptr32<wizlist_entry> list;

    /// When not negative, a new entry's extra info is an array of this size.
    std::int32_t extra_info_size = -1;

    std::int32_t next_decay_time = 0;
};
inline wizlist_table wizards;

wizlist_entry* find_wizlist_entry(std::string_view name);

/// The entry of that name, which is made if need be. Raises when memory is short.
wizlist_entry& add_wizlist_entry(std::string_view name);

/// Adds the scores of the file "WIZLIST", if there is one.
void read_wizlist_file();

/// Does nothing unless an hour has passed since it last did something.
void decay_wizlist();

/// Keeps an error as the last one of the wizard that the master's get_wiz_name names for `file`. Never raises.
void record_wizard_error(std::string_view file, std::string_view message, int line);

/// The last error of `wizard` as a new array of file, line, message and whether it had been seen; else the number 0.
[[nodiscard]] svalue get_error_file(wizlist_entry& wizard, bool set_seen);

void clear_wizlist_refs();
void count_wizlist_refs();

} // namespace corvane
