/*
 * Keeps one text, or 0 for none, and pushes it as input ahead of a file. The setter puts a newline
 * in front of the text, and that newline counts as a line like the others.
 */
#include "lexer/auto_include.h"

#include "lexer/source_input.h"
#include "values/gc_services.h"

namespace corvane {
namespace {

struct auto_include_setting {
    /// A string, or the number 0.
    svalue auto_include_text = zero_svalue;
};
auto_include_setting auto_include;

} // namespace

void set_auto_include_string(std::string_view text)
{
    // The newline lets the text begin with a directive.
    move_value(auto_include.auto_include_text, new_string_value("\n", text));
}

void free_auto_include_string()
{
    release_value(take_value(auto_include.auto_include_text));
}

void push_auto_include_string()
{
    if (auto_include.auto_include_text.is_zero())
        return;
    const std::string_view text = auto_include.auto_include_text.text();
    // With two newlines in the text, the count starts two lower and is back at its old value once
    // both are read.
    if (push_input_text(text))
        compilation.current_line -= static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void auto_include_gc_count_refs()
{
    gc_count_values({&auto_include.auto_include_text, 1});
}

void reset_auto_include()
{
    auto_include = {};
}

} // namespace corvane
