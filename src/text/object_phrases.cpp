#include "text/object_phrases.h"

#include "interpreter/master.h"
#include "text/english_words.h"

#include <algorithm>

namespace corvane {
namespace {

constexpr const char* names_apply = "parse_command_id_list";
constexpr const char* plurals_apply = "parse_command_plural_id_list";
constexpr const char* adjectives_apply = "parse_command_adjectiv_id_list";

/// The last word changes, and each one before an "of".
std::string plural_of_name(std::string_view name)
{
    const std::vector<std::string_view> words = split_at_blanks(name);
    std::string plural;
    for (std::size_t index = 0; index < words.size(); ++index) {
        const bool is_last = index + 1 == words.size();
        plural += is_last || words[index + 1] == "of" ? plural_of(words[index]) : std::string{words[index]};
        plural += is_last ? "" : " ";
    }
    return plural;
}

svalue new_plural_list(std::span<const svalue> names)
{
    owned_array plurals{allocate(std::ssize(names))};
    svalue* plural = plurals.get().begin();
    for (const svalue& name : names) {
        if (name.type == T_STRING)
            *plural++ = new_string_value(plural_of_name(name.text()));
    }
    return array_value(plurals.take());
}

svalue ask(object& ob, const char* function)
{
    return ob.destructed() ? int_value(0) : take_answer(apply_top_level(function, ob, 0));
}

} // namespace

std::optional<std::size_t> command_words::end_of(std::string_view phrase, std::size_t first) const
{
    if (first >= size() || !joined(first, size()).starts_with(phrase))
        return std::nullopt;
    const std::size_t end = first + 1 + static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' '));
    return joined(first, end).size() == phrase.size() ? std::optional{end} : std::nullopt;
}

object_phrases::object_phrases(parse_request& request, const command_words& words, std::size_t candidate_count)
    : request_{request}, words_{words}, candidates_(candidate_count)
{
    general_.names.get() = take_answer(apply_master_ob(names_apply, 0));
    general_.plurals.get() = take_answer(apply_master_ob(plurals_apply, 0));
    general_.adjectives.get() = take_answer(apply_master_ob(adjectives_apply, 0));
}

void object_phrases::ask_candidate(object& ob, vocabulary& own)
{
    own.names.get() = ask(ob, names_apply);
    own.plurals.get() = ask(ob, plurals_apply);
    if (own.plurals.get().type != T_ARRAY)
        move_value(own.plurals.get(), new_plural_list(items_of(own.names)));
    own.adjectives.get() = ask(ob, adjectives_apply);
}

std::optional<phrase_match> object_phrases::match_object(object& ob, std::size_t index, std::size_t first,
                                                         name_forms forms)
{
    vocabulary& own = candidates_[index];
    if (!std::exchange(own.was_asked, true))
        ask_candidate(ob, own);
    if (ob.destructed())
        return std::nullopt;

    for (const bool is_plural : {false, true}) {
        if (forms == (is_plural ? name_forms::singular : name_forms::plural))
            continue;
        for (const vocabulary* const source : {&general_, &own}) {
            if (const auto end = find_name(is_plural ? source->plurals : source->names, own, first))
                return phrase_match{*end, is_plural};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> object_phrases::find_name(const owned_value& names, const vocabulary& own, std::size_t first)
{
    for (const svalue& name : items_of(names)) {
        const std::string_view text = name.type == T_STRING ? name.text() : "";
        request_.count_comparison(text);
        for (std::size_t place = first; name.type == T_STRING && place < words_.size(); ++place) {
            request_.count_comparison(text);
            const auto end = words_.end_of(text, place);
            if (end && are_adjectives(own, first, place))
                return end;
        }
    }
    return std::nullopt;
}

bool object_phrases::are_adjectives(const vocabulary& own, std::size_t first, std::size_t end)
{
    for (std::size_t index = first; index < end; ++index) {
        if (!is_adjective(own, words_[index]))
            return is_adjective(own, words_.joined(first, end));
    }
    return true;
}

bool object_phrases::is_adjective(const vocabulary& own, std::string_view text)
{
    const auto is_text = [&](const svalue& adjective) {
        request_.count_comparison(text);
        return adjective.type == T_STRING && adjective.text() == text;
    };
    return std::ranges::any_of(items_of(own.adjectives), is_text) ||
           std::ranges::any_of(items_of(general_.adjectives), is_text);
}

} // namespace corvane
