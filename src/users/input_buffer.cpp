/*
 * Keeps received bytes in one fixed array until they are taken as commands. Bytes enter at the end
 * offset and commands leave at the start offset; what remains moves to the front only when it
 * holds no complete command. A caller asks room() before append(), which checks no bounds itself.
 */
#include "users/input_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace corvane {
namespace {

constexpr std::string_view stored_line_end{" \b\0", 3};

} // namespace

// Each received byte may be a line feed, which takes three bytes in store, so an empty buffer
// accepts 2047 / 3 = 682.
std::size_t command_buffer::room() const
{
    // One byte stays free, to end a line that has filled the rest.
    return input_end_ < capacity ? (capacity - 1 - input_end_) / stored_line_end.size() : 0;
}

void command_buffer::append(std::string_view received)
{
    for (const char byte : received) {
        if (byte == '\n')
            input_end_ += static_cast<std::int32_t>(stored_line_end.copy(text_ + input_end_, stored_line_end.size()));
        else if (byte != '\r')
            text_[input_end_++] = byte;
    }
}

bool command_buffer::is_filled() const
{
    return room() == 0 && std::memchr(text_ + input_start_, '\0', input_end_ - input_start_) == nullptr;
}

void command_buffer::end_filled_line()
{
    // Cutting at 2044 lets the three bytes of the line end reach 2047 at most, so that the free
    // byte stays free.
    input_end_ = std::min<std::int32_t>(input_end_, capacity - 1 - static_cast<std::int32_t>(stored_line_end.size()));
    append("\n");
}

bool command_buffer::is_longest(std::string_view command)
{
    // All but the free byte and the NUL of the stored line end.
    return command.size() + 2 >= capacity;
}

bool command_buffer::find_command(bool whole_lines)
{
    while (input_start_ < input_end_ && text_[input_start_] == '\0')
        ++input_start_;
    if (std::memchr(text_ + input_start_, '\0', input_end_ - input_start_) != nullptr)
        return true;

    // The shift comes before the test of room(), or a short half line near the end of the array
    // would count as one that fills the buffer.
    std::memmove(text_, text_ + input_start_, input_end_ - input_start_);
    input_end_ -= input_start_;
    input_start_ = 0;
    return !whole_lines && room() == 0;
}

std::string_view command_buffer::next_command() const
{
    const char* const start = text_ + input_start_;
    const std::size_t length = input_end_ - input_start_;
    const void* const end = std::memchr(start, '\0', length);
    return {start, end ? static_cast<const char*>(end) - start : length};
}

void command_buffer::take_command(std::string_view rest)
{
    const std::string_view command = next_command();
    assert(rest.size() <= command.size());
    const auto command_end = input_start_ + static_cast<std::int32_t>(command.size());
    // The rest is laid against the end of the command, so that a NUL behind it now ends the rest:
    // with four of ten bytes left over, the start moves by six.
    input_start_ = command_end - static_cast<std::int32_t>(rest.size());
    rest.copy(text_ + input_start_, rest.size());
    if (rest.empty() && command_end < input_end_)
        ++input_start_; // past the NUL
    if (input_start_ == input_end_)
        clear();
}

} // namespace corvane
