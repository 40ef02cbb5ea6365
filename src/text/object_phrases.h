// How the native parse_command tells which objects some words mean. A phrase is any
// adjectives and then a name. Each candidate lists its own names, plurals and
// adjectives, and the master lists those that fit every object.
#pragma once

#include "text/parse_request.h"

#include <optional>

namespace corvane {

class command_words {
public:
    explicit command_words(std::string_view command) : words_{split_at_blanks(command)} {}

    std::size_t size() const { return words_.size(); }
    std::string_view operator[](std::size_t index) const { return words_[index]; }

    /// The words from `first` up to `end`, at least one, with the blanks between them.
    std::string_view joined(std::size_t first, std::size_t end) const
    {
        return {words_[first].begin(), words_[end - 1].end()};
    }

    /// The index behind `phrase`, when that is what the words from `first` on begin with.
    std::optional<std::size_t> end_of(std::string_view phrase, std::size_t first) const;

private:
    std::vector<std::string_view> words_;
};

enum class name_forms { singular, plural, either };

struct phrase_match {
    std::size_t end; ///< the index of the word behind the name
    bool is_plural;
};

class object_phrases {
public:
    /// Asks the master for its lists.
    object_phrases(parse_request& request, const command_words& words, std::size_t candidate_count);

    /// Whether the words from `first` on name `ob`, the candidate of that index. Asks it for its lists the first time.
    std::optional<phrase_match> match_object(object& ob, std::size_t index, std::size_t first, name_forms forms);

private:
    /// Each is an array, or anything else for none.
    struct vocabulary {
        owned_value names{int_value(0)};
        owned_value plurals{int_value(0)};
        owned_value adjectives{int_value(0)};
        bool was_asked = false;
    };

    static void ask_candidate(object& ob, vocabulary& own);

    std::optional<std::size_t> find_name(const owned_value& names, const vocabulary& own, std::size_t first);
    bool are_adjectives(const vocabulary& own, std::size_t first, std::size_t end);
    bool is_adjective(const vocabulary& own, std::string_view text);

    parse_request& request_;
    const command_words& words_;
    vocabulary general_;
    std::vector<vocabulary> candidates_;
};

/// The items of `list`; none unless it is an array.
inline std::span<svalue> items_of(const owned_value& list)
{
    return list.get().type == T_ARRAY ? list.get().as_array().items() : std::span<svalue>{};
}

} // namespace corvane
