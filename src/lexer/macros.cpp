/*
 * Turns the text of a definition into a stored macro and finds it again by name. parse_define()
 * cuts off the name, then an optional parameter list, then the body, and stores nothing if one of
 * these steps fails. Macros hang on identifier entries: `defined_as` is what find_macro() returns,
 * while `predefined_as` records the definition made for all files. Parameter uses are coded when
 * the body is read, so the parameter names are not kept.
 */
#include "lexer/macros.h"

#include "lexer/identifiers.h"
#include "lexer/source_input.h"
#include "values/runtime_error.h"

#include <new>
#include <vector>

namespace corvane {
namespace {

// Holds for the coded text, in which a parameter use or an '@' takes two characters. The length
// also has to fit the 16 bits of `body_length`.
constexpr std::size_t max_body_length = 4093;

using parameter_list = std::vector<std::string_view>;

macro* new_macro(int parameter_count, std::string_view body, macro_source source)
{
    void* const block = allocate_block(sizeof(macro) + body.size());
    if (!block)
        return nullptr;
    // macro::body() looks for the text directly behind the header, so it goes exactly
    // sizeof(macro) bytes into the block.
    body.copy(static_cast<char*>(block) + sizeof(macro), body.size());
    return new (block)
        macro{static_cast<std::uint16_t>(body.size()), static_cast<std::int8_t>(parameter_count), source};
}

// Compares coded bodies, so the names of parameters make no difference: F(x)x+1 and F(y)y+1 are
// both "@A+1". A macro that gives the current file or line equals no definition, not even one with
// the same empty body.
bool is_defined_as(const macro& existing, int parameter_count, std::string_view body)
{
    return existing.source == macro_source::body && existing.parameter_count == parameter_count &&
           existing.body() == body;
}

void define_macro(std::string_view name, int parameter_count, std::string_view body)
{
    identifier_entry* const entry = find_or_add_identifier(name);
    // Repeating a definition unchanged is silently accepted. A different one is reported, and the
    // old one stays in force.
    if (entry && entry->defined_as) {
        if (!is_defined_as(*entry->defined_as, parameter_count, body))
            compile_error_formatted("Redefinition of #define %s", entry->name.c_str());
        return;
    }
    if (macro* const definition = entry ? new_macro(parameter_count, body, macro_source::body) : nullptr)
        set_file_macro(*entry, definition);
    else
        lexer_error("Out of memory");
}

std::optional<std::string_view> take_name(std::string_view& text)
{
    const std::string_view name = take_while(text, is_identifier_character);
    if (name.size() <= max_macro_name_length)
        return name;
    lexer_error("Name too long");
    return std::nullopt;
}

/// Cuts off what follows the opening parenthesis, up to the closing one. False after an error.
bool take_parameters(std::string_view& text, parameter_list& parameters)
{
    take_while(text, is_white_space);
    if (take_prefix(text, ")"))
        return true;
    do {
        // Tested before the name is added, which keeps the letters within 'A' to 'X' and the count
        // within what a call can hold.
        if (parameters.size() == max_macro_arguments) {
            lexer_error("Too many macro arguments");
            return false;
        }
        take_while(text, is_white_space);
        const auto name = take_name(text);
        if (!name)
            return false;
        parameters.push_back(*name);
        take_while(text, is_white_space);
    } while (take_prefix(text, ","));

    if (take_prefix(text, ")"))
        return true;
    print_compile_error("Missing ',' in #define parameter list");
    return false;
}

void append_coded(std::string& body, std::string_view text, const parameter_list& parameters)
{
    while (!text.empty()) {
        // Only whole words are compared, so x is not replaced within xy. Quotes have no special
        // meaning here: a parameter's name inside a string literal of the body is replaced as
        // well.
        const std::string_view word = take_while(text, is_identifier_character);
        if (word.empty()) {
            body.append(text.front() == parameter_mark ? 2 : 1, text.front());
            // If two parameters have the same name, each use gets the letter of the first.
            text.remove_prefix(1);
        } else if (const auto use = std::find(parameters.begin(), parameters.end(), word); use != parameters.end()) {
            body += parameter_mark;
            body += static_cast<char>(first_parameter_letter + (use - parameters.begin()));
        } else {
            body += word;
        }
    }
}

/// Cuts off the backslash with which `line` asks for another.
bool take_continuation_mark(std::string_view& line)
{
    if (!line.ends_with('\\') && !line.ends_with("\\\r"))
        return false;
    // Everything from the last backslash on goes, including a carriage return behind it.
    line = line.substr(0, line.rfind('\\'));
    return true;
}

/// The body that begins with `line`; `parameters` is null for a macro without a list of them. None after an error.
std::optional<std::string> read_body(std::string_view line, const parameter_list* parameters)
{
    std::string body;
    for (;;) {
        // Each line is coded by itself and joined to the one before with nothing between, so "ab\"
        // followed by "cd" gives "abcd", but a parameter name split over two lines is not
        // recognized.
        const bool continues = take_continuation_mark(line);
        if (parameters)
            append_coded(body, line, *parameters);
        else
            body += line;
        if (body.size() > max_body_length) {
            lexer_error("Macro text too long");
            return std::nullopt;
        }
        if (!continues)
            return body;

        end_line();
        line = take_rest_of_line();
        if (line.size() > max_line_length) {
            lexer_error("Line too long");
            return std::nullopt;
        }
    }
}

} // namespace

const macro* find_macro(std::string_view name)
{
    const identifier_entry* const entry = find_identifier(name);
    return entry ? entry->defined_as.get() : nullptr;
}

void parse_define(std::string_view argument)
{
    const auto name = take_name(argument);
    if (!name)
        return;

    parameter_list parameters;
    // The parenthesis must follow the name at once: F(x) has a parameter, while F (x) has none and
    // a body that begins with the space. F() has an empty list, which is not the same as no list,
    // since its use needs parentheses.
    const bool has_list = take_prefix(argument, "(");
    if (has_list && !take_parameters(argument, parameters))
        return;
    if (const auto body = read_body(argument, has_list ? &parameters : nullptr))
        define_macro(*name, has_list ? static_cast<int>(parameters.size()) : macro::no_parameter_list, *body);
}

void undefine_macro(std::string_view name)
{
    // An unknown name is left alone and not added to the identifiers. For a known one the entry
    // exists, so the second lookup needs no test for null.
    if (find_macro(name))
        set_file_macro(*find_or_add_identifier(name), nullptr);
}

void define_permanent_macro(std::string_view name, std::string_view body, macro_source source)
{
    identifier_entry* const entry = find_or_add_identifier(name);
    if (!entry)
        raise_out_of_memory();
    // Looks at the permanent definition only. The same one again is accepted and changes nothing.
    if (entry->predefined_as) {
        if (!is_defined_as(*entry->predefined_as, macro::no_parameter_list, body))
            raise_runtime_error("Redefinition of #define %s", entry->name.c_str());
        return;
    }
    // Both pointers get the same block, so the macro is in force at once and also kept as the
    // permanent one.
    entry->defined_as = entry->predefined_as = new_macro(macro::no_parameter_list, body, source);
    if (!entry->predefined_as)
        raise_out_of_memory();
}

} // namespace corvane
