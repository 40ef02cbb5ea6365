// Source that has had bytes changed seldom compiles, and so seldom reaches the machine. Most of the time this
// exchanges a token for another of its kind instead, or repeats a line somewhere else.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* bytes, std::size_t size, std::size_t max_size);

namespace corvane {
namespace {

using token_list = std::vector<std::string_view>;

// Each EFUN entry of the list becomes its name in quotes, so an efun added there turns up here by
// itself.
constexpr std::string_view efun_names[] = {
#define EFUN(id, name, ...) #name,
#include "compiler/instruction_list.def"
};

// clang-format off
constexpr std::string_view awkward_operands[] = {
    "0", "1", "-1", "2", "255", "256", "65536", "2147483647", "(-2147483647 - 1)", "1.5", "\"\"", "\"a\"", "({})",
    "({ 0, ({ 1 }) })", "([])", "([ 1: 2; 3 ])", "allocate(3000)", "'x", "'({ 1 })", "#'+", "#'destruct", "#'funcall",
    "this_object()", "this_player()", "previous_object()", "(destruct(this_object()), 1)",
    "(destruct(this_player()), 1)", "lambda(0, ({ #'destruct, this_object() }))"};
constexpr std::string_view operator_names[] = {
    "+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "<", "==", "&&", "||", "=", "+=", "-=", "*=", "&=", "= &"};
// clang-format on

/// Views of a text, by what could stand in their place.
struct tokens_by_kind {
    // String literals, and words with no "(" directly behind them, which takes in numbers and
    // keywords: "if (" files `if` here, "if(" would file it under callees.
    token_list operands;
    token_list callees;
    token_list operators;
    token_list statement_lines;
};

bool is_word_character(char character)
{
    // The cast matters for bytes above 127: isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

bool is_operator_character(char character)
{
    return std::string_view{"+-*/%&|^<>=!"}.find(character) != std::string_view::npos;
}

std::string_view leading_run(std::string_view text, bool (*belongs)(char))
{
    return {text.begin(), std::find_if_not(text.begin(), text.end(), belongs)};
}

/// Files the token that `text` begins with, and returns its length. Only lines that look like statements come here.
std::size_t file_token(std::string_view text, tokens_by_kind& tokens)
{
    // A quote that is not closed on its line fails this test and is passed over as a single
    // character below.
    if (const std::size_t end = text.find('"', 1); text.front() == '"' && end != std::string_view::npos)
        return tokens.operands.emplace_back(text.substr(0, end + 1)).size();
    // In "write(name)", `write` is filed as a callee, the bracket is skipped, and `name` is filed
    // as an operand.
    if (const std::string_view word = leading_run(text, is_word_character); !word.empty())
        return (text.substr(word.size()).starts_with('(') ? tokens.callees : tokens.operands).emplace_back(word).size();
    // A run counts as one token: "i<=-1" gives the operands `i` and `1` and the operator `<=-`.
    if (const std::string_view sign = leading_run(text, is_operator_character); !sign.empty())
        return tokens.operators.emplace_back(sign).size();
    // At least 1 in every case, or the loop in split would not end.
    return 1;
}

tokens_by_kind split(std::string_view text)
{
    tokens_by_kind tokens;
    while (!text.empty()) {
        // The line keeps its newline. For "ab\ncd" the first length is min(2, 4) + 1 = 3; then
        // find gives npos, and min(npos, 1) + 1 = 2 takes the rest.
        std::string_view line = text.substr(0, std::min(text.find('\n'), text.size() - 1) + 1);
        text.remove_prefix(line.size());
        // Lines that do not begin with a space, such as function headings at the margin, are left
        // as they are.
        if (!line.starts_with(' '))
            continue;
        if (line.ends_with(";\n"))
            tokens.statement_lines.push_back(line);
        while (!line.empty())
            line.remove_prefix(file_token(line, tokens));
    }
    return tokens;
}

class mutator {
public:
    // The tokens are views into the caller's text, which must not change while the mutator is in
    // use. The same text and seed give the same result.
    mutator(std::string_view text, unsigned seed) : text_{text}, tokens_{split(text)}, random_{seed} {}

    /// Empty when it is the turn of libFuzzer's own mutations.
    std::string mutated()
    {
        // 0 to 6 are handled here, so seven turns in ten; 7 to 9 are left to libFuzzer.
        switch (random_() % 10) {
        case 0:
        case 1:
            return exchange(tokens_.operands, tokens_.operands);
        case 2:
        case 3:
            return exchange(tokens_.operands, awkward_operands);
        case 4:
            return exchange(tokens_.callees, efun_names);
        case 5:
            return exchange(tokens_.operators, operator_names);
        case 6:
            return repeat_line();
        default:
            return {};
        }
    }

private:
    // `choices` must not be empty, or the remainder divides by zero. Callers check their places
    // first; the replacements are either fixed tables or that same list.
    std::string_view pick(std::span<const std::string_view> choices) { return choices[random_() % choices.size()]; }

    std::string replaced(std::string_view part, std::string_view replacement) const
    {
        // `part` must be a view into text_, since its position comes from subtracting pointers.
        // `replacement` may come from anywhere.
        return std::string{text_}.replace(part.data() - text_.data(), part.size(), replacement);
    }

    std::string exchange(const token_list& places, std::span<const std::string_view> replacements)
    {
        return places.empty() ? "" : replaced(pick(places), pick(replacements));
    }

    std::string repeat_line()
    {
        const token_list& lines = tokens_.statement_lines;
        // The empty view keeps the place where its line begins, so replacing it inserts. With "
        // a;\n  b;\n", picking `b` and then `a` puts a second "  a;\n" before `b`.
        return lines.empty() ? "" : replaced(pick(lines).substr(0, 0), pick(lines));
    }

    std::string_view text_;
    tokens_by_kind tokens_;
    std::minstd_rand random_;
};

} // namespace
} // namespace corvane

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* bytes, std::size_t size, std::size_t max_size,
                                               unsigned seed)
{
    char* const text = reinterpret_cast<char*>(bytes);
    const std::string result = corvane::mutator{{text, size}, seed}.mutated();
    // Also empty when the text has no token of the kind wanted. A result that is too long is
    // dropped, not cut, and the buffer still holds the original for libFuzzer to change.
    if (result.empty() || result.size() > max_size)
        return LLVMFuzzerMutate(bytes, size, max_size);
    // copy adds no terminating null and returns the number of characters, which is the new size.
    return result.copy(text, result.size());
}
