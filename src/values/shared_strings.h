// Texts that are kept once. Equal shared strings have equal addresses, so
// comparing two is comparing two words. Each is one block: the link of its hash
// chain, a 16-bit reference count, then the text. A count of 0 means permanent,
// which is also what a count becomes when it passes 65535.
//
// The table is one block of chain heads, a power of two of them, never fewer
// than the strings. A string lies in the chain that the hash of its whole text
// chooses, and the chains double when the strings outnumber them.
#pragma once

#include "values/allocator.h"
#include "values/ptr32.h"

#include <bit>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

namespace corvane {

/// The length of the text that ends in the last word of its block; `prefix` bytes of the payload precede it.
[[gnu::always_inline]] inline std::size_t block_text_length(const char* text, std::size_t prefix)
{
    const std::size_t before_last_word = payload_size(text - prefix) - sizeof(std::uint32_t);
    if (before_last_word < prefix) [[unlikely]]
        return *text == '\0' ? 0 : 1;
    std::uint32_t word = 0;
    std::memcpy(&word, text - prefix + before_last_word, sizeof word);
    // The lowest bit that this sets lies in the first byte that is 0.
    const std::uint32_t zero_bytes = (word - 0x01010101) & ~word & 0x80808080;
    return before_last_word - prefix + std::countr_zero(zero_bytes) / 8;
}

/// A shared string, or none. The handle itself counts nothing, and fits in a record.
class shared_string {
public:
    /// The chain link and the count lie before the text.
    static constexpr std::size_t prefix_size = 6;

    constexpr shared_string() = default;

    static constexpr shared_string from_offset(std::int32_t offset)
    {
        shared_string string;
        string.text_ = ptr32<char>::from_offset(offset);
        return string;
    }

    constexpr std::int32_t offset() const { return text_.offset(); }
    constexpr explicit operator bool() const { return offset() != 0; }
    constexpr bool operator==(const shared_string& other) const { return offset() == other.offset(); }

    const char* c_str() const { return &*text_; }
    std::string_view view() const { return {c_str(), block_text_length(c_str(), prefix_size)}; }

    void* block() const { return &*text_ - prefix_size; }
    std::uint16_t& count() const { return reinterpret_cast<std::uint16_t*>(&*text_)[-1]; }

private:
    ptr32<char> text_;
};

/// The references handed out and the sum of their strings' block headers: "Total asked for" in the status report.
struct string_demand {
    std::uint32_t references = 0;
    std::uint32_t header_sum = 0;
};

/// The table of shared strings, with its figures. reset_values_state() gives it its first value again.
struct shared_string_table {
    /// Within a chain, the string found most recently stands first. The number of chains is a power of two.
    std::span<shared_string> chains;

    /// Strings that were found lately, without references. The chains' hash reads the whole text, and their heads and
    /// strings lie all over the heap; a text that is looked up again and again, as the keys of a mapping are, gets by
    /// with two multiplications and one small table.
    static constexpr int recent_bits = 12;
    shared_string recently_found[1 << recent_bits]{};

    std::uint32_t distinct_strings = 0;
    std::uint32_t distinct_string_bytes = 0;
    std::uint64_t searches = 0;
    std::uint64_t entries_looked_at = 0;
    string_demand asked_for;

    /// Stands in where a string had to be shared and could not be. Held for ever.
    shared_string substitute;
};
inline shared_string_table shared_strings;

void create_shared_string_table();

/// The shared string equal to `text`, or none. Takes no reference.
shared_string find_shared_string(std::string_view text);

/// The shared string equal to `text` with one reference for the caller; none when memory is short.
[[nodiscard]] shared_string share_string(std::string_view text);

/// As share_string, but raises "Out of memory" rather than fail.
[[nodiscard]] shared_string share_string_or_raise(std::string_view text);

/// Takes a string whose last reference has gone out of the table.
void free_shared_string(shared_string string);

/// Adds one reference.
inline shared_string reference_shared_string(shared_string string)
{
    ++shared_strings.asked_for.references;
    shared_strings.asked_for.header_sum += header_of(string.block());
    if (string.count() != 0)
        ++string.count();
    return string;
}

/// Drops one reference, and frees the string with the last.
inline void release_shared_string(shared_string string)
{
    --shared_strings.asked_for.references;
    shared_strings.asked_for.header_sum -= header_of(string.block());
    if (string.count() != 0 && --string.count() == 0)
        free_shared_string(string);
}

/// Visits every shared string. The visitor may free the one it is given.
void for_each_shared_string(void (*visit)(shared_string));

/// Whether `string` stands in the chain that its text belongs to. Counts as no search.
bool is_in_shared_string_table(shared_string string);

/// Sends the table's lines of the status report to the command giver. Returns the bytes that the table takes.
int print_shared_string_status(bool verbose);

/// The bytes that go into the table itself and into the strings' links and counts.
int shared_string_overhead();

/// How often the table was searched, and how many strings the searches looked at.
struct string_searches {
    std::uint64_t searches = 0;
    std::uint64_t strings_looked_at = 0;
};
string_searches shared_string_searches();

void gc_zero_shared_string_counts();
void gc_mark_shared_string_table();

/// Holds one reference (or none) across calls that can raise.
class owned_string {
public:
    explicit owned_string(shared_string string) : string_{string} {}
    owned_string(const owned_string&) = delete;
    owned_string& operator=(const owned_string&) = delete;
    ~owned_string()
    {
        if (string_)
            release_shared_string(string_);
    }

    shared_string get() const { return string_; }

    /// Hands the reference to the caller.
    [[nodiscard]] shared_string take() { return std::exchange(string_, {}); }

private:
    shared_string string_;
};

} // namespace corvane
