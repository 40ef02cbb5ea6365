// A first look at a value in a save file, for the sizes of its arrays and mappings.
//
// An array has to exist at its full size before its items are read, since one of
// them may be the array itself. Counting ahead at each opening bracket would read
// a deep value over and over, so one pass measures them all.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

struct container_shape {
    const char* opening; ///< Where its "({" or "([" stands.
    int entries = 0;
    int width = 1; ///< Of a mapping: the values per key.

    bool is_mapping() const { return opening[1] == '['; }
};

/// The shapes in the order of their opening brackets; none when the brackets do not pair up, a mapping's entries
/// differ in width, or a ':' comes where a ';' belongs or the other way round. Checks nothing else, but raises "Out of
/// memory" before the shapes outgrow max_malloced.
std::optional<std::vector<container_shape>> measure_containers(std::string_view text);

/// Given the text from a float's decimal point on, the length of the rest of its decimal form.
std::size_t fraction_length(std::string_view text);

} // namespace corvane
