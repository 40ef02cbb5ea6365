// Saving an object's variables in a text file, and restoring them.
//
// After the header "#0:0" there is a line for each variable that is not static:
// its name, a blank and its value.
//
//     count 5
//     title "a \"b\"\n"
//     ratio 1.500000000000e+00=1:60000000
//     items <1>=({1,<1>,})
//     table (["key":1;2,])
//
// A float is followed by its exact exponent and mantissa. An array or mapping
// that is reached more than once gets a number where it is first written, and is
// only named by it afterwards. Every other kind of value is saved as 0.
#pragma once

#include <string_view>

namespace corvane {

struct object;

/// Writes `path`.o, if the master allows. Whatever happens meanwhile, that is either the old file or the whole new one.
void save_object(object& ob, std::string_view path);

/// Reads `path`.o (less a ".c"), if the master allows. False when there is nothing to read. A file that is malformed
/// or cannot be read to its end raises: the variables before the fault keep their new values, and the one at fault
/// holds 0.
bool restore_object(object& ob, std::string_view path);

} // namespace corvane
