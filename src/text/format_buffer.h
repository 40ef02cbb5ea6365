// The text that one call of sprintf builds. It has a fixed size and checks every
// write, which is also what puts an end to any width, column or table.
#pragma once

#include <cstring>
#include <string_view>

namespace corvane {

/// Thrown within sprintf and caught at its top, where the message becomes the result.
struct format_failure {
    const char* message;
    char conversion = '\0'; ///< if there is one, it and a full stop end the message
};

[[noreturn, gnu::cold]] void fail_with_overflow();

enum class alignment { right, left, centre };

struct field_format {
    std::size_t width = 0;
    alignment align = alignment::right;
    std::string_view pad = " "; ///< repeated as needed; a backslash in it stands for the character that follows
};

class format_buffer {
public:
    static constexpr std::size_t capacity = 9999;

    std::string_view text() const { return {text_, length_}; }
    void clear() { length_ = 0; }

    /// How many characters the last line has so far.
    std::size_t column() const { return length_ - (text().rfind('\n') + 1); }

    void add(char c) { *extend(1) = c; }
    void add(std::string_view piece) { std::memcpy(extend(piece.size()), piece.data(), piece.size()); }
    void add_pad(std::size_t count, std::string_view pad = " ");

    /// Adds all of `piece`, padded to the width of `field`; but nothing behind it unless `pad_behind`.
    void add_justified(std::string_view piece, const field_format& field, bool pad_behind)
    {
        if (field.width <= piece.size())
            add(piece);
        else
            add_padded(piece, field, pad_behind);
    }

private:
    char* extend(std::size_t count)
    {
        if (count > capacity - length_)
            fail_with_overflow();
        length_ += count;
        return text_ + length_ - count;
    }

    void add_padded(std::string_view piece, const field_format& field, bool pad_behind);

    std::size_t length_ = 0;
    char text_[capacity];
};

} // namespace corvane
