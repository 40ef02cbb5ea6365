// What a directory holds, and what is known of one file. Every path here has been validated.
#pragma once

#include "values/svalue.h"

#include <string>

namespace corvane {

/// What a directory has for a size, and what has one that cannot be examined.
inline constexpr std::int32_t size_of_directory = -2;
inline constexpr std::int32_t size_of_missing_file = -1;

std::int32_t file_size(const std::string& path);

/// The flags of get_dir. The first three select the fields that each entry has, in this order.
enum listing_flag { LIST_NAMES = 1, LIST_SIZES = 2, LIST_TIMES = 4, LIST_UNSORTED = 0x20 };

/// A new array with the fields of a directory's entries ("dir/"), of those that match a pattern ("dir/*.c"), or of
/// one entry ("dir"). A last part that names nothing is a pattern too, also before a '/' ("dir/sub*/", "dir/none/").
/// The number 0 when the directory cannot be read.
[[nodiscard]] svalue get_dir(const std::string& path, int flags);

} // namespace corvane
