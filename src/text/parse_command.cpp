/*
 * Matches the words of a command against the steps of a pattern, from left to right and with one
 * point of return. Only an element that matches may move the current place on or store a value, so
 * alternatives of a step all start from the same place. When a step fails, the latest %s takes one
 * more word and matching resumes behind it; no %s before that one is lengthened again. Values that
 * a failed try has stored stay in their lvalues unless a later try overwrites them. Candidates and
 * the master's lists are gathered before the first step.
 */
#include "text/parse_command.h"

#include "interpreter/master.h"
#include "text/english_words.h"
#include "text/letter_case.h"
#include "text/object_phrases.h"
#include "world/inventory.h"
#include "world/living_names.h"

#include <algorithm>

namespace corvane {
namespace {

/// Elements of which one has to match.
using alternatives = std::vector<std::string_view>;

/// Two blanks in a row make an empty element, which only an empty word matches, as two blanks make it in the command.
std::vector<alternatives> read_pattern(std::string_view pattern)
{
    // The pattern "a / b c" gives the steps {a, b} and {c}. A / in front of all elements joins
    // nothing, and one at the end has no effect.
    std::vector<alternatives> steps;
    bool continues_step = false;
    for (const std::string_view element : split_at_blanks(pattern)) {
        if (element == "/")
            continues_step = !steps.empty();
        else
            (std::exchange(continues_step, false) ? steps.back() : steps.emplace_back()).push_back(element);
    }
    return steps;
}

/// In lower case; 0 for an element that is no directive.
char directive_letter(std::string_view element)
{
    // Just the character behind the % counts, so "%Sx" is read as %s. A letter that match_element
    // does not know is compared as a literal.
    return element.size() > 1 && element.front() == '%' ? lower_case_of(element[1]) : '\0';
}

bool is_enclosed(std::string_view element, char opening, char closing)
{
    // Two characters at least, so that a lone quote does not serve as both ends and match_literal
    // can cut one off each side.
    return element.size() > 1 && element.front() == opening && element.back() == closing;
}

/// The number before the objects of %i: how many, minus the place of the one that is meant, or this.
constexpr int all_of_them = 0;

name_forms forms_after(std::optional<int> number)
{
    // For example 3 and 0 want plural names, 1 and -2 (the second) singular ones.
    if (!number)
        return name_forms::either;
    return *number == all_of_them || *number > 1 ? name_forms::plural : name_forms::singular;
}

class command_matcher {
public:
    // The order in which the members are declared matters: phrases_ keeps a reference to words_
    // and needs the size of candidates_ after the move. Because of that reference the matcher has
    // to stay where it was built.
    command_matcher(parse_request& request, std::vector<object*> candidates)
        : request_{request}, words_{request.command}, steps_{read_pattern(request.pattern)},
          candidates_{std::move(candidates)}, phrases_{request, words_, candidates_.size()},
          prepositions_{take_answer(apply_master_ob("parse_command_prepos_list", 0))},
          all_word_{take_answer(apply_master_ob("parse_command_all_word", 0))}
    {
    }

    bool match()
    {
        while (at_.step < steps_.size()) {
            if (match_step())
                ++at_.step;
            else if (!lengthen_run())
                return false;
        }
        // Words left over fail the match at once; the run is lengthened when a step fails, not
        // here.
        return at_end();
    }

private:
    // Indexes of the next step, word and lvalue. They are kept together so that lengthen_run can
    // set all three back at once.
    struct place {
        std::size_t step = 0;
        std::size_t word = 0;
        std::size_t lvalue = 0;
    };

    /// The words of the latest %s. It takes one more whenever the pattern behind it fails.
    struct word_run {
        place start;
        std::size_t end;
    };

    bool at_end() const { return at_.word == words_.size(); }

    bool match_step()
    {
        const auto matches = [this](std::string_view element) { return match_element(element); };
        if (!std::ranges::any_of(steps_[at_.step], matches))
            return false;
        // Until the step behind the run has matched, the end of the run is only a guess. Waiting
        // for it saves making a string for each try.
        store_run_if_just_ended();
        return true;
    }

    bool match_element(std::string_view element)
    {
        request_.count_comparison(element);
        switch (directive_letter(element)) {
        case 's':
            return begin_run();
        case 'w':
            return !at_end() && accept(new_shared_value(words_[at_.word]), at_.word + 1);
        case 'd':
            return match_number();
        case 'o':
            return match_one_object();
        case 'i':
            return match_objects(false);
        case 'l':
            return match_objects(true) || match_living_name();
        case 'p':
            return match_preposition();
        default:
            return match_literal(element);
        }
    }

    static svalue new_shared_value(std::string_view text) { return shared_string_value(share_string_or_raise(text)); }

    /// Stores the value of a directive that has matched the words before `end`.
    bool accept(svalue value, std::size_t end)
    {
        // The index advances even when there is no such lvalue, as store then just drops the
        // value.
        request_.store(at_.lvalue++, value);
        at_.word = end;
        return true;
    }

    void store_words(const place& start, std::size_t end)
    {
        // An empty run leaves its lvalue as it was; joined could not take it, since it needs at
        // least one word.
        if (end == start.word)
            return;
        const std::string_view text = words_.joined(start.word, end);
        request_.count_comparison(text);
        request_.store(start.lvalue, new_shared_value(text));
    }

    void store_run_if_just_ended()
    {
        if (run_ && run_->start.step + 1 == at_.step)
            store_words(run_->start, run_->end);
    }

    bool begin_run()
    {
        store_run_if_just_ended();
        // The run starts empty, so what follows is first tried without giving the %s any word.
        // Replacing the earlier run makes this the only one that can grow.
        run_ = {at_, at_.word};
        // Nothing behind the last %s could end it, so it takes all remaining words at once.
        if (at_.step + 1 == steps_.size()) {
            store_words(at_, words_.size());
            at_.word = words_.size();
        }
        ++at_.lvalue;
        return true;
    }

    bool lengthen_run()
    {
        if (!run_ || run_->end == words_.size())
            return false;
        // With "%s 'to' %w" and "go up to bob" the run ends before word 0, then 1, then 2, where
        // 'to' matches; "go up" goes to lvalue 0 and "bob" to lvalue 1. Resetting the lvalue index
        // makes each try store in the same places.
        at_ = {run_->start.step + 1, ++run_->end, run_->start.lvalue + 1};
        return true;
    }

    /// A word without its quotes is taken as if it had them.
    bool match_literal(std::string_view element)
    {
        const bool is_optional = is_enclosed(element, '[', ']');
        if (is_optional || is_enclosed(element, '\'', '\''))
            element = element.substr(1, element.size() - 2);
        // An optional word succeeds without moving on when it is absent, also behind the last
        // word.
        if (at_end() || words_[at_.word] != element)
            return is_optional;
        ++at_.word;
        return true;
    }

    std::optional<int> number_here() const
    {
        if (at_end())
            return std::nullopt;
        const std::string_view word = words_[at_.word];
        // An empty word, which two blanks in a row make, means all, as does the master's word if
        // that is a string.
        if (word.empty() || (all_word_.get().type == T_STRING && word == all_word_.get().text()))
            return all_of_them;
        if (const auto cardinal = cardinal_value(word); cardinal && *cardinal >= 0)
            return cardinal;
        // Negative, so that "second" (-2) cannot be mistaken for a count of two.
        if (const auto ordinal = ordinal_value(word))
            return -*ordinal;
        return std::nullopt;
    }

    bool match_number()
    {
        const auto number = number_here();
        return number && accept(int_value(*number), at_.word + 1);
    }

    std::optional<phrase_match> match_candidate(std::size_t index, std::size_t first, name_forms forms)
    {
        request_.count_comparison({});
        return phrases_.match_object(*candidates_[index], index, first, forms);
    }

    bool match_one_object()
    {
        for (std::size_t index = 0; index < candidates_.size(); ++index) {
            if (const auto phrase = match_candidate(index, at_.word, name_forms::either))
                return accept(new_object_value(candidates_[index]), phrase->end);
        }
        return false;
    }

    bool match_objects(bool only_living)
    {
        const auto number = number_here();
        const std::size_t first = number ? at_.word + 1 : at_.word;
        // A bare "all" has no phrase to compare, so every candidate is taken, or every living one
        // for %l.
        const bool takes_all = number == all_of_them && first == words_.size();

        std::vector<object*> found;
        phrase_match widest{first, false};
        for (std::size_t index = 0; index < candidates_.size(); ++index) {
            if (only_living && !candidates_[index]->has(O_ENABLE_COMMANDS))
                continue;
            if (const auto phrase = takes_all ? widest : match_candidate(index, first, forms_after(number))) {
                found.push_back(candidates_[index]);
                // Candidates may match phrases of different lengths. All of them stay in the list,
                // and matching goes on behind the longest.
                widest = {std::max(widest.end, phrase->end), widest.is_plural || phrase->is_plural};
            }
        }
        // Asking a candidate for its names can run its code, which may destruct an object found
        // earlier.
        std::erase_if(found, [](const object* ob) { return ob->destructed(); });
        return !found.empty() &&
               accept(new_item_list(number.value_or(widest.is_plural ? all_of_them : 1), found), widest.end);
    }

    bool match_living_name()
    {
        if (at_end())
            return false;
        // A player of that name is preferred to any other living, and neither has to be among the
        // candidates.
        object* living = lookup_living(words_[at_.word], living_kind::player);
        if (!living)
            living = lookup_living(words_[at_.word], living_kind::any);
        return living && accept(new_object_value(living), at_.word + 1);
    }

    /// An array in the lvalue is the list to choose from, and tells the choice by getting it as its first item.
    bool match_preposition()
    {
        array* const own_list = request_.array_in(at_.lvalue);
        for (svalue& preposition : own_list ? own_list->items() : items_of(prepositions_)) {
            const std::string_view text = preposition.type == T_STRING ? preposition.text() : "";
            request_.count_comparison(text);
            const auto end = words_.end_of(text, at_.word);
            if (preposition.type != T_STRING || !end)
                continue;
            if (!own_list)
                return accept(copy_value(preposition), *end);
            // The list is changed in place: the chosen item and the first trade places, so none is
            // lost. The extra reference is the one that store takes over.
            std::swap(preposition, (*own_list)[0]);
            return accept(array_value(reference_array(*own_list)), *end);
        }
        return false;
    }

    parse_request& request_;
    const command_words words_;
    const std::vector<alternatives> steps_;
    const std::vector<object*> candidates_;
    object_phrases phrases_;
    const owned_value prepositions_;
    const owned_value all_word_;
    place at_;
    std::optional<word_run> run_;
};

} // namespace

bool parse_native_command(parse_request& request, const svalue& scope)
{
    // Whatever is not an array is read as an object, so the caller must pass one or the other.
    auto candidates = scope.type == T_ARRAY ? objects_among(scope.as_array()) : deep_inventory(scope.as_object());
    return command_matcher{request, std::move(candidates)}.match();
}

} // namespace corvane
