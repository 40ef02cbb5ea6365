// From a pattern to its nodes, by recursive descent. Only groups recurse, and there are at most nine.

#include "text/regexp_program.h"
#include "values/allocator.h"
#include "values/bulk_work.h"
#include "values/messages.h"

#include <bitset>
#include <cstring>
#include <new>
#include <vector>

namespace corvane {
namespace {

// Links between nodes are stored in two bytes and required_node in sixteen bits, so the offsets of
// a program must fit in these.
constexpr std::size_t max_program_size = 32765;

/// No pattern of more symbols makes a program that small, unless its sets repeat themselves.
constexpr std::size_t max_symbol_count = 4 * max_program_size;

// Thrown anywhere below compile and caught in regexp_compile, which tells the message. The pointer
// is not copied, so it should be a string literal.
struct pattern_mistake {
    const char* message;
};

/// A character of the pattern; one with a special meaning has `special` added.
using symbol = char16_t;

// Just above the largest byte, so a marked character equals no ordinary one, and character_of gets
// the character back by dropping the high bits: 0x12A becomes 0x2A, the *.
constexpr symbol special = 0x100;
constexpr symbol end_of_pattern = 0;

constexpr std::uint8_t character_of(symbol any)
{
    return static_cast<std::uint8_t>(any);
}

constexpr bool is_ordinary(symbol any)
{
    return any != end_of_pattern && any < special;
}

symbol translate_bare(std::uint8_t c, bool excompatible)
{
    // Bare and escaped parentheses swap their roles with `excompatible`; translate_escaped holds
    // the other half of this rule.
    const bool groups = (c == '(' || c == ')') && !excompatible;
    return groups || std::strchr("^$.[]*|", c) ? special + c : c;
}

symbol translate_escaped(std::uint8_t c, bool excompatible)
{
    switch (c) {
    case '(':
    case ')':
        return excompatible ? special + c : c;
    case '<':
    case '>':
    case 'B':
        return special + c;
    case 'b':
        return '\b';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case '{':
    case '}':
        throw pattern_mistake{"sorry, unimplemented operator"};
    default:
        return c;
    }
}

std::u16string translate(std::string_view pattern, bool excompatible)
{
    // Escapes are resolved here once, so the parser needs to look only at the mark: "a\*" becomes
    // two ordinary symbols, "a*" an ordinary and a special one. A backslash at the very end is
    // dropped.
    std::u16string symbols;
    for (std::size_t index = 0; index < pattern.size(); ++index) {
        if (pattern[index] != '\\')
            symbols += translate_bare(static_cast<std::uint8_t>(pattern[index]), excompatible);
        else if (++index < pattern.size())
            symbols += translate_escaped(static_cast<std::uint8_t>(pattern[index]), excompatible);
        // Tested for each symbol, so that a huge pattern is given up early instead of being
        // translated to its end.
        if (symbols.size() > max_symbol_count)
            throw pattern_mistake{"regexp too big"};
    }
    return symbols;
}

/// A program in the making. Its nodes are named by their offsets.
class node_writer {
public:
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    std::size_t emit_node(int operation)
    {
        const std::size_t node = bytes_.size();
        insert_node(operation, node);
        return node;
    }

    void emit_byte(std::uint8_t byte)
    {
        bytes_.push_back(byte);
        check_size();
    }

    /// The new node takes the place of `operand`, which moves behind it.
    void insert_node(int operation, std::size_t operand)
    {
        // Offsets behind `operand` shift, so nothing in front of it may yet link past it. Links
        // inside the moved part stay right, because they are distances. The zeros leave the new
        // node without a successor.
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(operand), regexp_node::header_size, 0);
        bytes_[operand] = static_cast<std::uint8_t>(operation);
        check_size();
    }

    /// Leads the last node of the chain that begins at `chain` on to `target`, and returns that.
    std::size_t link_tail(std::size_t chain, std::size_t target)
    {
        // Follows the links to the node that has none. A chain that already leads back through
        // RE_BACK would never end here, which is why make_loop has a fixed order.
        regexp_node last{&bytes_[chain]};
        while (last.next())
            last = last.next();

        const auto node = static_cast<std::size_t>(last.bytes - bytes_.data());
        // Distances are stored without a sign; the operation tells the direction, and RE_BACK
        // alone points to the front.
        const std::size_t distance = last.operation() == RE_BACK ? node - target : target - node;
        bytes_[node + 1] = static_cast<std::uint8_t>(distance >> 8);
        bytes_[node + 2] = static_cast<std::uint8_t>(distance);
        return target;
    }

    // A branch has two chains: its own link leads to the next alternative, and its operand, right
    // behind its header, is the start of what it matches. This extends the second.
    void link_branch_tail(std::size_t branch, std::size_t target)
    {
        link_tail(branch + regexp_node::header_size, target);
    }

private:
    void check_size() const
    {
        if (bytes_.size() > max_program_size)
            throw pattern_mistake{"regexp too big"};
    }

    std::vector<std::uint8_t> bytes_;
};

/// A piece of the pattern, once it has been written.
struct item {
    std::size_t node;
    bool has_width = false; ///< never matches the empty string
    bool is_simple = false; ///< matches exactly one character
    bool starts_with_repetition = false;
};

class pattern_parser {
public:
    pattern_parser(std::u16string symbols, node_writer& out) : symbols_{std::move(symbols)}, out_{out} {}

    item parse_pattern()
    {
        const item whole = parse_choice(RE_END);
        // parse_choice stops at the end or at a closing parenthesis, so anything left here is a
        // parenthesis that was never opened.
        if (peek() != end_of_pattern)
            throw pattern_mistake{"unmatched ()"};
        return whole;
    }

private:
    /// The string's own terminator is end_of_pattern.
    symbol peek(std::size_t ahead = 0) const { return symbols_[position_ + ahead]; }
    // The caller must have seen that this is not end_of_pattern, or position_ would pass the
    // terminator.
    symbol take() { return symbols_[position_++]; }

    bool accept(symbol wanted)
    {
        const bool found = peek() == wanted;
        position_ += found ? 1 : 0;
        return found;
    }

    /// One or more alternatives, which all lead on to a node of the operation `ending`.
    item parse_choice(int ending)
    {
        item choice = parse_alternative();
        std::vector<std::size_t> branches{choice.node};
        while (accept(special + '|')) {
            const item alternative = parse_alternative();
            branches.push_back(out_.link_tail(branches.back(), alternative.node));
            // A choice has width only if each alternative has, but one that starts with a
            // repetition is enough to mark the whole.
            choice.has_width &= alternative.has_width;
            choice.starts_with_repetition |= alternative.starts_with_repetition;
        }

        // For "a|b" the first branch links to the second and that to the ending node, while the
        // operands a and b each link straight to the ending. This waits until now because the
        // ending's offset is not known before.
        const std::size_t end = out_.link_tail(branches.back(), out_.emit_node(ending));
        for (const std::size_t branch : branches)
            out_.link_branch_tail(branch, end);
        return choice;
    }

    bool at_end_of_alternative() const
    {
        return peek() == end_of_pattern || peek() == special + '|' || peek() == special + ')';
    }

    item parse_alternative()
    {
        const std::size_t branch = out_.emit_node(RE_BRANCH);
        // An empty alternative, as in "a|", still gets a node, because a branch needs an operand
        // behind its header.
        item last = at_end_of_alternative() ? item{out_.emit_node(RE_EMPTY)} : parse_piece();
        item alternative{branch, last.has_width, false, last.starts_with_repetition};
        while (!at_end_of_alternative()) {
            const item next = parse_piece();
            // The first piece needs no link from the branch, being its operand. Starting at the
            // latest piece spares walking the whole chain again.
            out_.link_tail(last.node, next.node);
            alternative.has_width |= next.has_width;
            last = next;
        }
        return alternative;
    }

    item parse_piece()
    {
        const item atom = parse_atom();
        if (!accept(special + '*'))
            return atom;
        // Repeating something that may be empty could go round without ever using up a character.
        if (!atom.has_width)
            throw pattern_mistake{"* operand could be empty"};
        if (peek() == special + '*')
            throw pattern_mistake{"nested *"};

        // A single-character atom can be repeated by one node in front of it. Anything longer, and
        // any group, needs a real loop.
        if (atom.is_simple)
            out_.insert_node(RE_REPEAT, atom.node);
        else
            make_loop(atom.node);
        // has_width stays false, as no repetition at all also matches.
        return {.node = atom.node, .starts_with_repetition = true};
    }

    /// Turns what stands at `start` into a choice: that and then the choice again, or else nothing.
    void make_loop(std::size_t start)
    {
        out_.insert_node(RE_BRANCH, start);
        // First the operand is led to RE_BACK and that back to `start`; from then on the operand's
        // chain is a circle and must not be walked again. The last two links go along the branches
        // instead, and end in RE_EMPTY, where the piece that follows will be attached.
        out_.link_branch_tail(start, out_.emit_node(RE_BACK));
        out_.link_branch_tail(start, start);
        out_.link_tail(start, out_.emit_node(RE_BRANCH));
        out_.link_tail(start, out_.emit_node(RE_EMPTY));
    }

    item parse_atom()
    {
        if (is_ordinary(peek()))
            return parse_literal();

        switch (character_of(take())) {
        case '^':
            // Nodes that match a position have no width, so a * behind one is refused in
            // parse_piece.
            return {out_.emit_node(RE_TEXT_START)};
        case '$':
            return {out_.emit_node(RE_TEXT_END)};
        case '<':
            return {out_.emit_node(RE_WORD_START)};
        case '>':
            return {out_.emit_node(RE_WORD_END)};
        case 'B':
            return {out_.emit_node(RE_NOT_WORD_EDGE)};
        case '.':
            return {.node = out_.emit_node(RE_ANY), .has_width = true, .is_simple = true};
        case '[':
            return parse_set();
        case '(':
            return parse_group();
        case '*':
            throw pattern_mistake{"* follows nothing"};
        default:
            throw pattern_mistake{"unmatched []"};
        }
    }

    item parse_literal()
    {
        item literal{.node = out_.emit_node(RE_LITERAL), .has_width = true, .is_simple = true};
        out_.emit_byte(character_of(take()));
        // A * repeats only the last character of a run, which therefore stands alone.
        while (is_ordinary(peek()) && peek(1) != special + '*') {
            // "abc*" is written as the literal "ab" and then, by the next call, "c" alone, which
            // the * can repeat.
            out_.emit_byte(character_of(take()));
            literal.is_simple = false;
        }
        // The zero ends the characters, which strlen relies on later.
        out_.emit_byte(0);
        return literal;
    }

    item parse_group()
    {
        // Counted at the opening parenthesis, so groups are numbered from left to right by where
        // they open, an outer one before those inside it. Group 0 is the whole match, which leaves
        // 1 to 9.
        const int number = ++group_count_;
        if (number == regexp_group_count)
            throw pattern_mistake{"too many ()"};

        const std::size_t open = out_.emit_node(RE_OPEN + number);
        item group = parse_choice(RE_CLOSE + number);
        if (!accept(special + ')'))
            throw pattern_mistake{"unmatched ()"};
        // The opening node becomes the start of the group, so that a * behind it repeats the
        // opening and closing nodes as well.
        out_.link_tail(open, group.node);
        group.node = open;
        return group;
    }

    std::uint8_t take_set_member()
    {
        if (peek() == end_of_pattern)
            throw pattern_mistake{"unmatched []"};
        return character_of(take());
    }

    item parse_set()
    {
        const std::size_t node = out_.emit_node(accept(special + '^') ? RE_NOT_IN_SET : RE_IN_SET);
        // Each character is written once, however often ranges overlap, which bounds the size of a
        // set.
        std::bitset<special> written;
        const auto add = [&](std::uint8_t member) {
            if (!written[member])
                out_.emit_byte(member);
            written[member] = true;
        };

        // The first member may be anything, even ] or -.
        std::uint8_t last = take_set_member();
        add(last);
        while (!accept(special + ']')) {
            const std::uint8_t member = take_set_member();
            // A - directly before the closing bracket is an ordinary member. An escaped ] carries
            // no mark and does not close the set.
            if (member != '-' || peek() == special + ']') {
                add(last = member);
                continue;
            }
            const std::uint8_t range_end = take_set_member();
            if (range_end < last)
                throw pattern_mistake{"invalid [] range"};
            // `last` itself is already written. For "a-c" this adds b and c and leaves `last` at
            // c, from where another - would go on.
            while (last < range_end)
                add(++last);
        }
        out_.emit_byte(0);
        return {.node = node, .has_width = true, .is_simple = true};
    }

    std::u16string symbols_;
    std::size_t position_ = 0;
    int group_count_ = 0;
    node_writer& out_;
};

void note_longest_literal(compiled_regexp& pattern, regexp_node node)
{
    std::size_t longest = 0;
    // Following the links stays on the outermost chain and passes over the operands of branches
    // and repetitions, so each literal seen here has to occur in every match. Of equally long ones
    // the last is taken.
    for (; node; node = node.next()) {
        if (node.operation() == RE_LITERAL && std::strlen(node.characters()) >= longest) {
            longest = std::strlen(node.characters());
            pattern.required_node = static_cast<std::uint16_t>(node.bytes - pattern.program());
        }
    }
}

void note_hints(compiled_regexp& pattern, bool starts_with_repetition)
{
    // With more than one alternative the first branch links to another branch, and a hint drawn
    // from one would not hold for the others.
    if (pattern.first_node().next().operation() != RE_END)
        return;

    const regexp_node start = pattern.first_node().operand();
    pattern.anchored = start.operation() == RE_TEXT_START;
    if (start.operation() == RE_LITERAL)
        pattern.first_character = *start.characters();
    // Only then are the tries dear enough to be worth a search of the whole text.
    if (starts_with_repetition)
        note_longest_literal(pattern, start);
}

compiled_regexp& compile(std::string_view text, bool excompatible)
{
    node_writer writer;
    const item whole = pattern_parser{translate(text, excompatible), writer}.parse_pattern();

    // Allocated last, when the size is known and no mistake can follow, so that no throw leaves
    // the block behind. The nodes can simply be copied, because they link by distances.
    void* const block = allocate_block(sizeof(compiled_regexp) + writer.bytes().size());
    if (!block)
        throw pattern_mistake{"out of space"};
    auto* const pattern = new (block) compiled_regexp;
    std::memcpy(static_cast<void*>(pattern + 1), writer.bytes().data(), writer.bytes().size());
    note_hints(*pattern, whole.starts_with_repetition);
    return *pattern;
}

} // namespace

void ed_regexp_error(const char* message)
{
    add_message("ed: %s\n", message);
}

compiled_regexp* regexp_compile(std::string_view pattern, bool excompatible)
{
    // Charged by length before any of the work is done.
    pay_for(pattern.size(), work_rate::items_visited);
    try {
        return &compile(pattern, excompatible);
    } catch (const pattern_mistake& mistake) {
        // By now the parser and its program are gone, so code that runs because of the message may
        // compile patterns of its own.
        ed_regexp_error(mistake.message);
        return nullptr;
    }
}

} // namespace corvane
