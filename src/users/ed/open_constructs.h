// How far the indenter indents: an operator-precedence parser that builds nothing.
//
// Its stack holds the tokens of the constructs that are still open, each with
// the column at which the text behind it goes on. A new token first closes
// whatever binds more tightly than itself. Any sequence of tokens is accepted.
#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

enum class token_class : std::uint8_t {
    semicolon,
    open_block,
    close_block,
    open_condition, ///< the parenthesis behind if, while and their like
    close_condition,
    open_bracket, ///< any other ( or [
    open_literal, ///< ({ or ([
    close_bracket,
    other,
    else_word,
    if_word,
    for_word,
    while_word,
    do_word,
    bottom, ///< of the stack
};

class open_constructs {
public:
    explicit open_constructs(int step) : step_{step} {}

    /// Where the text behind the last token goes on.
    int column() const { return stack_.back().column; }

    bool is_full() const;
    bool expects_condition() const;

    /// Whether the innermost bracket that is still open began an array or a mapping.
    bool is_in_literal() const;

    /// Takes the next token; `is_label` for case and default. Returns its column, were it the first on its line.
    int add(token_class token, bool is_label);

private:
    struct entry {
        token_class token;
        int column;
    };

    token_class top() const { return stack_.back().token; }

    /// Returns what `token` has turned out to be.
    token_class close_constructs_before(token_class token);

    int outdent_for(token_class token) const;
    int indent_behind(token_class token) const;

    int step_;
    std::vector<entry> stack_{{token_class::bottom, 0}};
};

} // namespace corvane
