#include "compat/parse_command.h"

#include "compat/item_finder.h"
#include "values/runtime_error.h"
#include "world/living_names.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr std::string_view default_prepositions[] = {"on", "in", "under", "from", "behind", "beside"};

/// A word is not gathered when it and the words before it would be longer than this.
constexpr std::size_t max_gathered_length = 197;

constexpr std::size_t no_lvalue = SIZE_MAX;

/// Known by one character: its first, or the one behind a %.
struct pattern_element {
    static constexpr char end_of_pattern = '\0';

    char code = end_of_pattern;
    std::string_view word; ///< between quotes or brackets

    bool takes_lvalue() const { return code != '\'' && code != '[' && code != '/'; }
};

/// Takes the next element off `pattern`. One that means nothing ends the pattern.
pattern_element read_element(std::string_view& pattern)
{
    while (!pattern.empty() && parts_words(pattern.front()))
        pattern.remove_prefix(1);
    if (pattern.starts_with('%'))
        pattern.remove_prefix(1);
    if (pattern.substr(0, 1).find_first_of("'[/dilopsw") != 0)
        return {};

    pattern_element element{pattern.front(), {}};
    if (element.code == '\'' || element.code == '[') {
        element.word = pattern.substr(1, pattern.find(element.code == '[' ? ']' : '\'', 1) - 1);
        pattern.remove_prefix(std::min(element.word.size() + 2, pattern.size()));
    } else {
        pattern = {std::find_if(pattern.begin(), pattern.end(), parts_words), pattern.end()};
    }
    return element;
}

class command_matcher {
public:
    command_matcher(parse_request& request, std::vector<object*> candidates)
        : request_{request}, words_{request.command}, finder_{request, words_, std::move(candidates)},
          at_{request.pattern}
    {
    }

    bool match()
    {
        for (;;) {
            for (pattern_element element = next_element(); element.code != pattern_element::end_of_pattern;
                 element = next_element()) {
                if (match_element(element))
                    pass_matched(element);
                else if (!accept_slash() && !gather_and_retry())
                    return false;
            }
            // Words left over are the gathering's too: a %s at the end takes them one by one.
            if (words_.at_end() || !gather_and_retry())
                return words_.at_end();
        }
    }

private:
    struct place {
        std::string_view pattern;
        std::size_t next_lvalue = 0;
        std::size_t lvalue = no_lvalue;
    };

    /// What a %s has gathered, and where the elements behind it begin, to run them again one word further on.
    struct gathering {
        place behind;
        std::size_t next_word;
        std::size_t lvalue;
        std::string text;
    };

    pattern_element read_from(std::string_view& pattern)
    {
        const std::string_view before = pattern;
        const pattern_element element = read_element(pattern);
        request_.count_comparison(before.substr(0, before.size() - pattern.size()));
        return element;
    }

    pattern_element next_element()
    {
        const pattern_element element = read_from(at_.pattern);
        if (element.takes_lvalue())
            at_.lvalue = at_.next_lvalue++;
        return element;
    }

    bool accept_slash()
    {
        std::string_view rest = at_.pattern;
        if (read_from(rest).code != '/')
            return false;
        at_.pattern = rest;
        return true;
    }

    /// Moves past the alternatives that `element` has made needless. A %s gathers until the elements behind it match.
    void pass_matched(const pattern_element& element)
    {
        while (accept_slash())
            read_from(at_.pattern);
        if (element.code == 's')
            gathering_ = {at_, words_.position(), at_.lvalue, {}};
    }

    /// The latest %s takes one more word, and what follows it is matched again from there, into the same lvalues.
    bool gather_and_retry()
    {
        if (!gathering_)
            return false;
        words_.return_to(gathering_->next_word);
        if (words_.at_end())
            return false;
        add_word(gathering_->text, words_.take());
        request_.store(gathering_->lvalue, new_string_value(gathering_->text));
        gathering_->next_word = words_.position();
        at_ = gathering_->behind;
        return true;
    }

    static void add_word(std::string& gathered, std::string_view word)
    {
        if (gathered.size() + word.size() <= max_gathered_length)
            gathered.append(gathered.empty() ? "" : " ").append(word);
    }

    bool match_element(const pattern_element& element)
    {
        switch (element.code) {
        case '\'':
        case '[':
            return words_.accept(in_lower_case(element.word)) || element.code == '[';
        case 's':
            return true;
        case 'd':
            return words_.peek_count() >= 1 && accept_word(int_value(words_.peek_count()));
        case 'l':
            return match_player();
        case 'p':
            return match_preposition();
        case 'o':
        case 'i':
            return match_items(element.code == 'o');
        default: {
            std::string word;
            add_word(word, words_.take());
            request_.store(at_.lvalue, new_string_value(word));
            return true;
        }
        }
    }

    /// Stores the value of a directive that has matched the next word.
    bool accept_word(svalue value)
    {
        request_.store(at_.lvalue, value);
        words_.take();
        return true;
    }

    bool match_player()
    {
        object* const player = words_.at_end() ? nullptr : lookup_living(words_.peek(), living_kind::player);
        return player && accept_word(new_object_value(player));
    }

    /// An array in the lvalue is the list to choose from, and tells the choice by getting it as its first item.
    bool match_preposition()
    {
        array* const own_list = request_.array_in(at_.lvalue);
        if (!own_list) {
            const std::string word = words_.peek();
            return std::ranges::count(default_prepositions, word) > 0 && accept_word(new_string_value(word));
        }
        for (svalue& preposition : *own_list) {
            const std::string_view text = preposition.type == T_STRING ? preposition.text() : "";
            request_.count_comparison(text);
            if (words_.accept(in_lower_case(text))) {
                std::swap(preposition, (*own_list)[0]);
                return true;
            }
        }
        return false;
    }

    bool match_items(bool wants_one)
    {
        auto found = finder_.find_items();
        if (!found)
            return false;
        std::reverse(found->objects.begin(), found->objects.end());
        if (!wants_one)
            request_.store(at_.lvalue, new_item_list(found->number, found->objects));
        else if (found->objects.size() == 1)
            request_.store(at_.lvalue, new_object_value(found->objects.front()));
        return true;
    }

    parse_request& request_;
    command_cursor words_;
    item_finder finder_;
    place at_;
    std::optional<gathering> gathering_;
};

} // namespace

bool parse_compat_command(parse_request& request, const svalue& scope)
{
    if (request.command.starts_with('@'))
        raise_runtime_error("Unsupported @ construct.\n");
    auto candidates =
        scope.type == T_ARRAY ? objects_among(scope.as_array()) : contents_oldest_first(scope.as_object());
    return command_matcher{request, std::move(candidates)}.match();
}

} // namespace corvane
