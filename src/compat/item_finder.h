// How the compatibility mode's parse_command tells which objects some words mean.
// A phrase may begin with "the", "all", "some", a count or an ordinal. Its further
// words are offered to the candidates' id() and plural_id(), one more each time,
// until any answers; "red ones" and the like ask adjectiv_id() instead.
#pragma once

#include "compat/command_cursor.h"
#include "text/parse_request.h"

#include <optional>

namespace corvane {

struct found_items {
    int number; ///< how many are wanted; 0 for all of them, or minus the place of the one that is meant
    std::vector<object*> objects;
};

/// Everything inside `container` at any depth: the oldest first, and each ahead of its own contents.
std::vector<object*> contents_oldest_first(const object& container);

class item_finder {
public:
    item_finder(parse_request& request, command_cursor& words, std::vector<object*> candidates)
        : request_{request}, words_{words}, candidates_{std::move(candidates)}
    {
    }

    /// Reads one phrase. Passes no word when it finds nothing.
    std::optional<found_items> find_items();

private:
    /// What the words before the name say.
    struct quantity {
        std::optional<int> number;
        bool is_plural = false;
        bool is_all = false;
    };

    quantity read_quantity();
    bool read_quantity_word(quantity& wanted);
    std::vector<object*> match_name(bool is_plural);
    bool has_name(object& ob, const std::string& adjectives, const std::string& noun, bool is_plural);
    bool has_adjectives(object& ob, const std::string& adjectives);
    bool answers_yes(object& ob, const char* function, std::string_view text);

    parse_request& request_;
    command_cursor& words_;
    std::vector<object*> candidates_;
};

} // namespace corvane
