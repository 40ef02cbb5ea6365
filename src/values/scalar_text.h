// A string, a number or a float as text, the way that + and to_string write it.
#pragma once

#include "values/svalue.h"

#include <charconv>
#include <cstdio>

namespace corvane {

class scalar_text {
public:
    explicit scalar_text(const svalue& value)
    {
        if (value.type == T_STRING)
            text_ = value.text();
        else if (value.type == T_INT)
            text_ = {digits_, std::to_chars(digits_, std::end(digits_), value.payload).ptr};
        else
            text_ = {digits_, digits_ + std::snprintf(digits_, sizeof digits_, "%g", value.as_double())};
    }

    std::string_view view() const { return text_; }

private:
    char digits_[32];
    std::string_view text_;
};

} // namespace corvane
