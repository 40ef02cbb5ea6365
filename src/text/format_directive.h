// One directive of a sprintf format: what stands between a % and its conversion letter.
//
//   digits, *    the width; * takes it from the arguments      - |    flush left, centred
//   .n  :n       the precision; both width and precision       ' ' +  the sign of a positive number
//   'text', 0n   the pad                                       @ = #  each item of an array, a column, a table
#pragma once

#include "text/format_buffer.h"
#include "values/svalue.h"

namespace corvane {

/// The values that are still to be formatted.
class format_arguments {
public:
    explicit format_arguments(std::span<svalue> values) : values_{values} {}

    svalue& take()
    {
        if (taken_ == values_.size())
            throw format_failure{"More arguments specified than passed."};
        return values_[taken_++];
    }

private:
    std::span<svalue> values_;
    std::size_t taken_ = 0;
};

struct format_directive {
    svalue* argument = nullptr;
    field_format field;
    std::size_t precision = 0; ///< 0 when there is none
    char positive_sign = '\0';
    char conversion = '\0';
    bool array_mode = false;
    bool column_mode = false;
    bool table_mode = false;
};

/// Takes the directive off the front of `format`, which begins behind the %. Its pad is a view into `format`.
format_directive read_directive(std::string_view& format, format_arguments& arguments);

} // namespace corvane
