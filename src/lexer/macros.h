// What `#define` stores. A macro is one block: this header, then its body.
//
// In the body of a macro with parameters, each use of one is coded as '@' and a
// letter ('A' for the first), and an '@' of the source is doubled.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

inline constexpr int max_macro_arguments = 24;
inline constexpr std::size_t max_macro_name_length = 255;

inline constexpr char parameter_mark = '@';
inline constexpr char first_parameter_letter = 'A';

/// Where the replacement text comes from.
enum class macro_source : std::uint8_t { body, current_file, current_line };

struct macro {
    /// The parameter_count of a macro that is used without parentheses.
    static constexpr int no_parameter_list = -1;

    std::uint16_t body_length;
    std::int8_t parameter_count;
    macro_source source;

    std::string_view body() const { return {reinterpret_cast<const char*>(this + 1), body_length}; }
};

/// What `name` stands for at this place of the file, or null.
const macro* find_macro(std::string_view name);

/// Carries out `#define`, reading the lines that continue it.
void parse_define(std::string_view argument);

/// Carries out `#undef`. A predefined macro is back for the next file.
void undefine_macro(std::string_view name);

/// Defines a macro without parameters for all files. Raises when the name already stands for something else.
void define_permanent_macro(std::string_view name, std::string_view body, macro_source source = macro_source::body);

} // namespace corvane
