/*
 * Keeps one counted copy of each text in a hash table whose chains are linked through the string
 * blocks themselves. share_string() finds or adds a text and gives the caller a reference;
 * find_shared_string() gives none and first tries a small table of recent finds. Neither chains
 * nor recent slots hold references, so free_shared_string() must take a string out of both before
 * its block goes. The number of chains stays a power of two, on which chain_index() and
 * double_chains() rely. create_shared_string_table() must run before any text is shared.
 */
#include "values/shared_strings.h"

#include "values/check.h"
#include "values/gc_services.h"
#include "values/messages.h"
#include "values/runtime_error.h"
#include "values/string_hash.h"

#include <memory>
#include <span>

namespace corvane {
namespace {

/// The chains at start-up. They double whenever the strings outnumber them, so that a search looks at one or two
/// strings however many there are; and a hash of the whole text chooses the chain, so that texts which begin alike
/// are spread as well as any others.
constexpr std::size_t first_chain_count = 4096;

// The link lies at the start of the block, ahead of the text. Returning a reference to it lets
// callers cut and splice chains.
shared_string& next_in_chain(shared_string string)
{
    return *static_cast<shared_string*>(string.block());
}

std::uint32_t block_bytes(block_header header)
{
    return (header & block_size_mask) * sizeof(block_header);
}

/// A text's chain among `count` of them.
std::size_t chain_index(std::string_view text, std::size_t count)
{
    // The top bits of the hash are the index: 4096 chains take 12 of them, a shift by 52. Doubling
    // takes one bit more, so chain 5 splits into 10 and 11.
    return static_cast<std::size_t>(hash_whole_text(text) >> (64 - std::countr_zero(count)));
}

shared_string& unsearched_chain_of(std::string_view text)
{
    return shared_strings.chains[chain_index(text, shared_strings.chains.size())];
}

shared_string& chain_of(std::string_view text)
{
    ++shared_strings.searches;
    return unsearched_chain_of(text);
}

/// Empty when memory is short.
std::span<shared_string> allocate_chains(std::size_t count)
{
    auto* const table = static_cast<shared_string*>(allocate_block(count * sizeof(shared_string)));
    if (!table)
        return {};
    std::uninitialized_value_construct_n(table, count);
    return {table, count};
}

/// Doubles the chains; a string of chain i goes to chain 2i or 2i + 1, in the same order as before. When memory is
/// short the chains stay as they are, only longer.
void double_chains()
{
    const std::span<shared_string> doubled = allocate_chains(shared_strings.chains.size() * 2);
    if (doubled.empty())
        return;
    for (std::size_t index = 0; index < shared_strings.chains.size(); ++index) {
        // The open ends of the two new chains: at first their heads, later the link of the last
        // string hung there.
        shared_string* ends[2] = {&doubled[2 * index], &doubled[2 * index + 1]};
        for (shared_string string = shared_strings.chains[index]; string;) {
            shared_string*& end = ends[chain_index(string.view(), doubled.size()) & 1];
            *end = string;
            end = &next_in_chain(string);
            // Reads the old successor and closes the new chain in one step, so that it never runs
            // on into strings not yet sorted.
            string = std::exchange(*end, {});
        }
    }
    // Only links have changed and no string has moved, so a shared_string held elsewhere stays
    // good.
    free_block(shared_strings.chains.data());
    shared_strings.chains = doubled;
}

shared_string& recent_slot_of(std::string_view text)
{
    // Only the length and the first and last four bytes choose the slot, so "abcdXefgh" and
    // "abcdYefgh" share one, and has_text() must confirm what lies there.
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    if (text.size() >= sizeof head) {
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
    } else if (!text.empty()) {
        head = static_cast<std::uint32_t>(text.front() ^ text[text.size() / 2] * 0x100 ^ text.back() * 0x10000);
    }
    constexpr std::uint64_t golden_ratio = 0x9e3779b97f4a7c15;
    return shared_strings.recently_found[(((head + text.size()) * golden_ratio + tail) * golden_ratio) >>
                                         (64 - shared_string_table::recent_bits)];
}

bool has_text(shared_string string, std::string_view text)
{
    // The block's size gives the length to within a word, which rules out most strings without reading them.
    const std::size_t room = payload_size(string.block()) - shared_string::prefix_size;
    // The room must hold the text and its NUL, with less than a word to spare. With words of 4
    // bytes, a text of 5 characters needs a room of 6 to 9.
    if (room <= text.size() || room > text.size() + sizeof(block_header))
        return false;
    // The NUL tells apart texts whose blocks have the same size: "abcde" equals the start of a
    // stored "abcdef", but there an f follows.
    return std::string_view{string.c_str(), text.size()} == text && string.c_str()[text.size()] == '\0';
}

shared_string find_in_chain(shared_string& chain, std::string_view text)
{
    for (shared_string* link = &chain; *link; link = &next_in_chain(*link)) {
        ++shared_strings.entries_looked_at;
        const shared_string string = *link;
        if (!has_text(string, text))
            continue;
        // A string that was found moves to the front, where the next search meets it first. It
        // must be cut out before its own link is overwritten: in A, B, C, finding C ends the chain
        // at B, then links C to A, which leaves C, A, B.
        if (link != &chain) {
            *link = next_in_chain(string);
            next_in_chain(string) = std::exchange(chain, string);
        }
        return string;
    }
    return {};
}

shared_string add_to_chain(shared_string& chain, std::string_view text)
{
    auto* const block = static_cast<char*>(allocate_block(shared_string::prefix_size + text.size() + 1));
    if (!block)
        return {};
    char* const characters = block + shared_string::prefix_size;
    characters[text.copy(characters, text.size())] = '\0';

    const auto string = shared_string::from_offset(arena_offset(characters));
    next_in_chain(string) = std::exchange(chain, string);
    // This first reference belongs to the caller.
    string.count() = 1;

    ++shared_strings.distinct_strings;
    shared_strings.distinct_string_bytes += block_bytes(header_of(block));
    ++shared_strings.asked_for.references;
    shared_strings.asked_for.header_sum += header_of(block);
    // Comes last, because doubling frees the table in which `chain` lies. If memory is short, the
    // next new string tries again.
    if (shared_strings.distinct_strings > shared_strings.chains.size())
        double_chains();
    return string;
}

void print_demand(int bytes_used)
{
    const auto references = static_cast<std::int32_t>(shared_strings.asked_for.references);
    const auto bytes_asked =
        static_cast<std::int32_t>(block_bytes(shared_strings.asked_for.header_sum) -
                                  shared_strings.asked_for.references * shared_string::prefix_size);
    // In 64 bits, since 100 times more than about 21 million bytes would overflow an int.
    const std::int64_t percent = bytes_asked > 0 ? std::int64_t{bytes_used} * 100 / bytes_asked : 0;
    const double search_length = shared_strings.searches > 0
                                     ? static_cast<double>(shared_strings.entries_looked_at) / shared_strings.searches
                                     : 0.0;

    add_message("Total asked for\t\t\t%8d %8d\n", references, bytes_asked);
    add_message("Space actually required/total string bytes %lld%%\n", static_cast<long long>(percent));
    add_message("Searches: %llu    Average search length: %7.3f\n\n",
                static_cast<unsigned long long>(shared_strings.searches), search_length);
}

} // namespace

void create_shared_string_table()
{
    shared_strings.chains = allocate_chains(first_chain_count);
    if (shared_strings.chains.empty())
        fatal_error("Out of memory\n");

    shared_strings.substitute = share_string("This string is used as a substitute if allocating another one failed.");
    if (!shared_strings.substitute)
        fatal_error("Out of memory\n");
}

shared_string find_shared_string(std::string_view text)
{
    shared_string& recent = recent_slot_of(text);
    // A hit counts as a search that looked at one string, and leaves the order of the chain alone.
    if (recent && has_text(recent, text)) {
        ++shared_strings.searches;
        ++shared_strings.entries_looked_at;
        return recent;
    }
    // A failed search stores null, which drops the slot's former string.
    return recent = find_in_chain(chain_of(text), text);
}

// Null when memory is short. A text is shared only up to a NUL, by a fresh call, since the shorter
// text has a chain of its own.
shared_string share_string(std::string_view text)
{
    shared_string& chain = chain_of(text);
    if (const shared_string found = find_in_chain(chain, text))
        return reference_shared_string(found);

    // Lengths are read from block sizes, so no text may go on behind a NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return share_string(text.substr(0, nul));
    return add_to_chain(chain, text);
}

shared_string share_string_or_raise(std::string_view text)
{
    const shared_string string = share_string(text);
    if (!string)
        raise_out_of_memory();
    return string;
}

void free_shared_string(shared_string string)
{
    CHECK(is_in_shared_string_table(string));
    // Otherwise find_shared_string() would go on using the freed block. The slot follows from the
    // text, so there is only this one to clear.
    if (shared_string& recent = recent_slot_of(string.view()); recent == string)
        recent = {};

    shared_string* link = &chain_of(string.view());
    for (++shared_strings.entries_looked_at; *link != string; ++shared_strings.entries_looked_at)
        link = &next_in_chain(*link);
    *link = next_in_chain(string);

    --shared_strings.distinct_strings;
    shared_strings.distinct_string_bytes -= block_bytes(header_of(string.block()));
    free_block(string.block());
}

void for_each_shared_string(void (*visit)(shared_string))
{
    // Steps on before the visit, so that visit may free the string it gets. It must not add
    // strings, as doubling replaces the table being walked.
    for (shared_string string : shared_strings.chains) {
        while (string)
            visit(std::exchange(string, next_in_chain(string)));
    }
}

string_searches shared_string_searches()
{
    return {shared_strings.searches, shared_strings.entries_looked_at};
}

bool is_in_shared_string_table(shared_string string)
{
    // Compares addresses, so another copy of the same text does not count.
    for (shared_string entry = unsearched_chain_of(string.view()); entry; entry = next_in_chain(entry)) {
        if (entry == string)
            return true;
    }
    return false;
}

int shared_string_overhead()
{
    return static_cast<int>(shared_strings.distinct_strings * shared_string::prefix_size +
                            shared_strings.chains.size_bytes());
}

int print_shared_string_status(bool verbose)
{
    if (verbose) {
        add_message("\nShared string hash table:\n");
        add_message("-------------------------\t Strings    Bytes\n");
    }
    // Prefixes are taken off here and counted in the overhead, so the sum is the blocks of the
    // strings plus the table of chains.
    const auto text_bytes = static_cast<int>(shared_strings.distinct_string_bytes -
                                             shared_strings.distinct_strings * shared_string::prefix_size);
    const int overhead = shared_string_overhead();
    add_message("Strings malloced\t\t%8u %8d + %d overhead\n", shared_strings.distinct_strings, text_bytes, overhead);
    if (verbose)
        print_demand(text_bytes + overhead);
    return text_bytes + overhead;
}

void gc_zero_shared_string_counts()
{
    for_each_shared_string([](shared_string string) { string.count() = 0; });
    shared_strings.asked_for = {};
}

void gc_mark_shared_string_table()
{
    // Covers what the table itself holds: its block and its reference to the substitute. The other
    // strings in the chains get no reference here.
    gc_mark_block(shared_strings.chains.data());
    gc_count_string(shared_strings.substitute);
}

} // namespace corvane
