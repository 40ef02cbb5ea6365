// Reads the values of one save file, whatever its bytes are.
//
// Each value is stored in its place as soon as it exists, a container while it
// still holds zeros. So at any fault, and at any error, everything made so far
// has an owner. The open containers are on a stack of their own, which lets
// values nest as deep as they were saved.
#pragma once

#include "files/saved_shapes.h"
#include "values/svalue.h"

namespace corvane {

class value_reader {
public:
    value_reader() = default;
    value_reader(const value_reader&) = delete;
    value_reader& operator=(const value_reader&) = delete;
    ~value_reader() { release_values(numbered_); }

    /// Reads the one value that `text` should be, newline included, into `target`, which holds 0. False when it is
    /// malformed; `target` then has what was read so far. Raises when memory is short.
    bool read(std::string_view text, svalue& target);

    /// The same for a string in a file without a header: it has no escapes, and runs to the end of the line.
    static bool read_old_string(std::string_view text, svalue& target);

    /// Whether the hexadecimal form behind a float is that of our own floats.
    void trust_exact_floats(bool trusted) { exact_floats_ = trusted; }

    /// The values that "<N>=" has defined, with a reference each.
    std::span<const svalue> numbered_values() const { return numbered_; }

private:
    /// An array or mapping that is being filled.
    struct open_container {
        svalue value; ///< The reference is its holder's.
        container_shape shape;
        int entries_done = 0;
        int field = 0;            ///< Of a mapping's entry: 0 is the key, then come the values.
        svalue* values = nullptr; ///< Of that entry.
    };

    bool skip(std::string_view expected);
    std::optional<std::uint32_t> read_digits(int base);

    std::optional<svalue> read_string();
    std::optional<svalue> read_number();
    std::optional<svalue> read_float(const char* start);
    std::optional<svalue> begin_container();
    std::optional<svalue> begin_plain_value();
    std::optional<svalue> begin_value();

    char delimiter() const;
    void skip_to_delimiter();
    void store(svalue value, svalue& outermost);
    bool end_field();
    bool close_finished_containers();

    std::string_view rest_;
    std::vector<container_shape> shapes_;
    std::size_t shapes_begun_ = 0;
    std::vector<open_container> open_;
    std::vector<svalue> numbered_;
    bool exact_floats_ = false;
};

} // namespace corvane
