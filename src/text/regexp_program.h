// What a regular expression is compiled to: a graph of nodes in a run of bytes.
//
// A node is an operation, a 16-bit distance to the next node of its chain (0 for
// none; backward for RE_BACK) and, for some operations, an operand. That of a
// literal or a set is a text with a NUL; that of a branch or a repetition is the
// node that follows. The branches of a choice are chained to each other, and the
// chain inside each of them leads on to whatever follows the choice.
#pragma once

#include "text/regexp.h"

#include <cstdint>

namespace corvane {

enum regexp_operation : std::uint8_t {
    RE_END,
    RE_TEXT_START,
    RE_TEXT_END,
    RE_ANY,
    RE_IN_SET,
    RE_NOT_IN_SET,
    RE_BRANCH,
    RE_BACK,
    RE_LITERAL,
    RE_EMPTY,
    RE_REPEAT, ///< any number of an operand that matches exactly one character
    RE_WORD_START,
    RE_WORD_END,
    RE_NOT_WORD_EDGE,
    RE_OPEN = 20,  ///< plus the number of the group
    RE_CLOSE = 30, ///< likewise
};

/// A node, or none.
struct regexp_node {
    static constexpr std::size_t header_size = 3;

    const std::uint8_t* bytes = nullptr;

    explicit operator bool() const { return bytes != nullptr; }
    int operation() const { return bytes[0]; }
    regexp_node operand() const { return {bytes + header_size}; }
    const char* characters() const { return reinterpret_cast<const char*>(bytes + header_size); }

    regexp_node next() const
    {
        const int distance = bytes[1] << 8 | bytes[2];
        if (distance == 0)
            return {};
        return {operation() == RE_BACK ? bytes - distance : bytes + distance};
    }
};

/// What is known of every match, which saves most tries. The nodes follow in the same block.
struct compiled_regexp {
    char first_character = '\0';
    bool anchored = false;
    std::uint16_t required_node = 0; ///< the offset of a literal that every match contains, or 0

    const std::uint8_t* program() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    regexp_node first_node() const { return {program()}; }
};

/// Tells the command giver, as "ed: message", of a pattern that does not compile or a replacement that does not fit.
void ed_regexp_error(const char* message);

} // namespace corvane
