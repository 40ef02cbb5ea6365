// Matching by backtracking. The matcher keeps its own stack of the ways that it has
// not tried yet, and counts its steps; both are bounded, and a search that passes
// either bound raises an error, since "no match" might be wrong.

#include "interpreter/eval_cost.h"
#include "lexer/character_classes.h"
#include "text/regexp_program.h"
#include "values/runtime_error.h"
#include "values/text_scanning.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

constexpr std::size_t max_open_choices = 1 << 21;

/// One search may take this many steps, and some more for each character of its text.
constexpr std::int64_t max_steps = 16'000'000;
constexpr std::int64_t max_steps_per_character = 16;

/// Steps cost ticks, so that many searches cannot do to the game what one may not.
constexpr std::int64_t steps_per_tick = 2048;

/// How many characters the library's searches pass in the time of one step.
constexpr std::size_t characters_per_scan_step = 16;

/// An index into the text. No text is longer than the arena.
using text_position = std::uint32_t;

/// For the nodes that match exactly one character.
bool accepts(regexp_node node, char c)
{
    switch (node.operation()) {
    case RE_ANY:
        return true;
    case RE_LITERAL:
        return c == *node.characters();
    default:
        return (c != '\0' && std::strchr(node.characters(), c)) == (node.operation() == RE_IN_SET);
    }
}

class matcher {
public:
    matcher(const compiled_regexp& pattern, std::string_view text) : pattern_{pattern}, text_{text}
    {
        const std::int64_t ticks_left = std::max(-std::int64_t{evaluation.cost}, std::int64_t{1});
        step_limit_ = std::min(max_steps + max_steps_per_character * std::ssize(text), ticks_left * steps_per_tick - 1);
    }

    std::optional<regexp_match> search(std::size_t from)
    {
        const bool found = has_required_text() && try_every_start(from);
        charge_steps();
        return found ? std::optional{groups()} : std::nullopt;
    }

    regexp_matches search_repeatedly(std::size_t most_kept)
    {
        regexp_matches matches;
        while (has_required_text() && try_every_start(0)) {
            if (++matches.count <= static_cast<std::int64_t>(most_kept))
                matches.kept.push_back(group(0));
            // An empty match must not be found again.
            const std::size_t passed = position_ + (group(0).empty() ? 1 : 0);
            if (passed >= text_.size())
                break;
            text_.remove_prefix(passed);
            choices_.clear();
        }
        charge_steps();
        return matches;
    }

private:
    /// A node to come back to. For a repetition, `other` is where it began; for the edge of a group, what that edge was
    /// before. A branch is the one to try next.
    struct open_choice {
        regexp_node node;
        text_position position;
        text_position other;
    };

    void charge_steps() const
    {
        evaluation.cost += static_cast<std::int32_t>(std::min(steps_, step_limit_) / steps_per_tick);
    }

    [[noreturn]] void give_up() const
    {
        charge_steps();
        raise_runtime_error("Regular expression too complex.\n");
    }

    void spend(std::size_t steps)
    {
        steps_ += static_cast<std::int64_t>(steps);
        if (steps_ > step_limit_)
            give_up();
    }

    /// Where `wanted` next stands at or behind `from`; npos when nowhere.
    std::size_t scan_for(std::string_view wanted, std::size_t from)
    {
        const std::size_t distance = find_text(text_.substr(from), wanted);
        spend(std::min(distance, text_.size() - from) / characters_per_scan_step);
        return distance == std::string_view::npos ? distance : from + distance;
    }

    bool has_required_text()
    {
        const regexp_node required{pattern_.program() + pattern_.required_node};
        return pattern_.required_node == 0 || scan_for(required.characters(), 0) != std::string_view::npos;
    }

    bool try_every_start(std::size_t from)
    {
        const std::size_t last_start = pattern_.anchored ? 0 : text_.size();
        for (std::size_t start = from; start <= last_start; ++start) {
            if (pattern_.first_character != '\0')
                start = scan_for({&pattern_.first_character, 1}, start);
            if (start == std::string_view::npos)
                return false;
            if (try_at(static_cast<text_position>(start)))
                return true;
        }
        return false;
    }

    bool try_at(text_position start)
    {
        node_ = pattern_.first_node();
        position_ = start;
        while (node_.operation() != RE_END) {
            spend(1);
            if (!advance() && !backtrack())
                return false;
        }
        edge(RE_OPEN) = start;
        edge(RE_CLOSE) = position_;
        return true;
    }

    /// Matches one node, and moves on to the next. False when it does not match here.
    bool advance()
    {
        const regexp_node node = std::exchange(node_, node_.next());
        switch (node.operation()) {
        case RE_TEXT_START:
            return position_ == 0;
        case RE_TEXT_END:
            return at_end();
        case RE_ANY:
        case RE_IN_SET:
        case RE_NOT_IN_SET:
            return !at_end() && accepts(node, text_[position_++]);
        case RE_LITERAL:
            return pass_literal(node.characters());
        case RE_WORD_START:
            return position_ == 0 || (!is_word_before() && is_word_here());
        case RE_WORD_END:
            return at_end() || (is_word_before() && !is_word_here());
        case RE_NOT_WORD_EDGE:
            return is_word_before() == is_word_here();
        case RE_BRANCH:
            enter_branch(node);
            return true;
        case RE_REPEAT:
            repeat_greedily(node);
            return true;
        case RE_EMPTY:
        case RE_BACK:
            return true;
        default:
            remember(node, std::exchange(edge(node.operation()), position_));
            return true;
        }
    }

    /// Takes the latest way that has not been tried. False when there is none.
    bool backtrack()
    {
        while (!choices_.empty()) {
            const open_choice choice = choices_.back();
            choices_.pop_back();
            position_ = choice.position;
            if (choice.node.operation() == RE_BRANCH) {
                enter_branch(choice.node);
                return true;
            }
            if (choice.node.operation() == RE_REPEAT) {
                --position_;
                leave_repetition(choice.node, choice.other);
                return true;
            }
            edge(choice.node.operation()) = choice.other;
        }
        return false;
    }

    void remember(regexp_node node, text_position other = 0)
    {
        if (choices_.size() == max_open_choices)
            give_up();
        choices_.push_back({node, position_, other});
    }

    void enter_branch(regexp_node branch)
    {
        if (branch.next().operation() == RE_BRANCH)
            remember(branch.next());
        node_ = branch.operand();
    }

    void repeat_greedily(regexp_node repetition)
    {
        const text_position start = position_;
        while (!at_end() && accepts(repetition.operand(), text_[position_]))
            ++position_;
        spend(position_ - start);
        leave_repetition(repetition, start);
    }

    /// Goes on behind a repetition that reaches from `start` to here, or to the nearest place that a literal allows.
    void leave_repetition(regexp_node repetition, text_position start)
    {
        node_ = repetition.next();
        if (node_.operation() == RE_LITERAL) {
            while (position_ > start && (at_end() || text_[position_] != *node_.characters()))
                --position_;
        }
        if (position_ > start)
            remember(repetition, start);
    }

    bool pass_literal(const char* literal)
    {
        const text_position start = position_;
        for (; *literal != '\0' && !at_end() && text_[position_] == *literal; ++literal)
            ++position_;
        spend(position_ - start);
        return *literal == '\0';
    }

    bool at_end() const { return position_ == text_.size(); }
    bool is_word_before() const { return position_ > 0 && is_identifier_character(text_[position_ - 1]); }
    bool is_word_here() const { return !at_end() && is_identifier_character(text_[position_]); }

    /// Where the node of that operation, which opens or closes a group, was last passed.
    text_position& edge(std::size_t operation) { return edges_[operation - RE_OPEN]; }

    std::string_view group(std::size_t number)
    {
        return text_.substr(edge(RE_OPEN + number), edge(RE_CLOSE + number) - edge(RE_OPEN + number));
    }

    regexp_match groups()
    {
        regexp_match match;
        for (std::size_t number = 0; number < regexp_group_count; ++number)
            match.groups[number] = group(number);
        return match;
    }

    const compiled_regexp& pattern_;
    std::string_view text_;
    regexp_node node_;
    text_position position_ = 0;
    std::array<text_position, 2 * regexp_group_count> edges_{};
    std::vector<open_choice> choices_;
    std::int64_t steps_ = 0;
    std::int64_t step_limit_;
};

/// Takes the next character or escape off `replacement`, and returns what it stands for.
std::string_view take_replacement_piece(std::string_view& replacement, const regexp_match& match)
{
    const char escaped = replacement.size() > 1 && replacement.front() == '\\' ? replacement[1] : '\0';
    const bool names_group = escaped >= '0' && escaped <= '9';
    const std::string_view taken = replacement.substr(0, names_group || escaped == '\\' || escaped == '&' ? 2 : 1);
    replacement.remove_prefix(taken.size());

    if (names_group)
        return match.groups[static_cast<std::size_t>(escaped - '0')];
    return taken == "&" ? match.whole() : taken.substr(taken.size() - 1);
}

} // namespace

std::optional<regexp_match> regexp_execute(const compiled_regexp& pattern, std::string_view text, std::size_t from)
{
    return matcher{pattern, text}.search(from);
}

regexp_matches regexp_execute_repeatedly(const compiled_regexp& pattern, std::string_view text, std::size_t most_kept)
{
    return matcher{pattern, text}.search_repeatedly(most_kept);
}

bool regsub(const regexp_match& match, std::string_view replacement, std::string& destination, std::size_t limit)
{
    while (!replacement.empty() && destination.size() < limit)
        destination += take_replacement_piece(replacement, match);
    if (destination.size() < limit)
        return true;
    ed_regexp_error("line too long");
    return false;
}

} // namespace corvane
