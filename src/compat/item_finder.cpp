/*
 * Turns the words at the cursor into objects by asking the candidates themselves. The quantity is
 * read first, since it settles the number and whether the name is tried as a singular or a plural.
 * A failed attempt puts the cursor back, so that the next one sees the same words. The questions
 * are calls of the object's own functions, which may destruct it, and a destructed object counts
 * as no match.
 */
#include "compat/item_finder.h"

#include "interpreter/apply.h"
#include "interpreter/command_giver.h"
#include "text/english_words.h"
#include "world/random.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr int fewest_of_some = 2;
constexpr int most_of_some = 7;

bool is_pronoun(std::string_view word, bool is_plural)
{
    if (is_plural)
        return word == "those" || word == "them" || word == "these" || word == "ones";
    return word == "this" || word == "one" || word == "it";
}

std::vector<object*> everything_around_command_giver()
{
    if (!acting.command_giver || !acting.command_giver->container)
        return {};
    return contents_oldest_first(*acting.command_giver->container);
}

} // namespace

std::vector<object*> contents_oldest_first(const object& container)
{
    std::vector<object*> contents;
    std::vector<object*> waiting;
    const object* holder = &container;
    for (;;) {
        for (object* ob = holder->first_inside; ob; ob = ob->next_inside)
            waiting.push_back(ob);
        if (waiting.empty())
            return contents;
        // The last one pushed is taken next, so an object's contents come ahead of its siblings.
        // If the list is B, C and C holds D, the result is C, D, B.
        holder = contents.emplace_back(waiting.back());
        waiting.pop_back();
    }
}

std::optional<found_items> item_finder::find_items()
{
    const std::size_t start = words_.position();
    const quantity wanted = read_quantity();

    found_items found{wanted.number.value_or(1), match_name(wanted.is_plural)};
    // A bare plural such as "apples" means all of them, hence 0 where the singular has 1.
    if (found.objects.empty() && !wanted.is_plural)
        found = {wanted.number.value_or(0), match_name(true)};
    // "all" with no name that fits takes the whole surroundings, whatever the candidates are, and
    // leaves the unmatched words to the caller.
    if (found.objects.empty() && wanted.is_all)
        found.objects = everything_around_command_giver();

    if (!found.objects.empty())
        return found;
    words_.return_to(start);
    return std::nullopt;
}

item_finder::quantity item_finder::read_quantity()
{
    quantity wanted;
    // Reading goes on until a word makes the phrase plural: "one of three apples" keeps the number
    // 1 and turns plural at "three".
    while (words_.accept("the") || (!wanted.is_plural && read_quantity_word(wanted)))
        request_.count_comparison({});
    return wanted;
}

/// Of several such words the first gives the number.
bool item_finder::read_quantity_word(quantity& wanted)
{
    const std::string word = words_.peek();
    const std::optional<int> ordinal = ordinal_value(word);
    int number = words_.peek_count();
    if (word == "some")
        number = fewest_of_some + random_below(most_of_some - fewest_of_some + 1);
    else if (ordinal)
        number = -*ordinal;
    else if (word != "all" && number < 1)
        return false;

    words_.take();
    const bool of_follows = words_.accept("of");
    // An ordinal is plural only before "of": "second apple" asks for a singular, "second of the
    // apples" for a plural.
    wanted = {wanted.number.value_or(number), ordinal ? of_follows : number != 1, word == "all"};
    return true;
}

std::vector<object*> item_finder::match_name(bool is_plural)
{
    const std::size_t start = words_.position();
    std::vector<object*> found;
    const auto collect = [&](auto fits) {
        std::copy_if(candidates_.begin(), candidates_.end(), std::back_inserter(found), fits);
    };

    // Each of the adjectives has a blank behind it.
    for (std::string adjectives; found.empty() && !words_.at_end();) {
        const std::string word = in_lower_case(words_.take());
        request_.count_comparison(word);
        if (is_pronoun(word, is_plural))
            collect([&](object* ob) { return has_adjectives(*ob, adjectives); });
        // A pronoun that fits no candidate is still tried as a name, and after that as an
        // adjective of the next word.
        if (found.empty())
            collect([&](object* ob) { return has_name(*ob, adjectives, word, is_plural); });
        adjectives += word + ' ';
    }
    if (found.empty())
        words_.return_to(start);
    return found;
}

bool item_finder::has_name(object& ob, const std::string& adjectives, const std::string& noun, bool is_plural)
{
    if (!is_plural)
        return answers_yes(ob, "id", adjectives + noun);
    // Objects without a plural_id() can still be found: "green apples" is also asked of id() as
    // "green apple".
    return answers_yes(ob, "plural_id", adjectives + noun) || answers_yes(ob, "id", adjectives + singular_of(noun));
}

bool item_finder::has_adjectives(object& ob, const std::string& adjectives)
{
    const auto fits = [&](std::string_view adjective) { return answers_yes(ob, "adjectiv_id", adjective); };
    if (std::ranges::all_of(split_at_blanks(adjectives), fits))
        return !ob.destructed();

    // An object that knows no adjectives may still know them as part of its name.
    const svalue* const description = ob.destructed() ? nullptr : apply_top_level("short", ob, 0);
    if (!description || description->type != T_STRING)
        return false;
    const std::string_view text = description->text();
    // The last word of the description serves as the noun: "A red apple" makes "red " into "red
    // apple". Without a blank, rfind gives npos, and npos + 1 is 0, which takes the whole text.
    return answers_yes(ob, "id", adjectives + in_lower_case(text.substr(text.rfind(' ') + 1)));
}

bool item_finder::answers_yes(object& ob, const char* function, std::string_view text)
{
    request_.count_comparison(text);
    // A candidate stays in the list after an earlier question has destructed it.
    if (ob.destructed())
        return false;
    push_malloced_copy(text);
    const svalue* const answer = apply_top_level(function, ob, 1);
    // Only an integer other than 0 is a yes; a missing function or a string is a no.
    return answer && answer->type == T_INT && answer->is_true() && !ob.destructed();
}

} // namespace corvane
