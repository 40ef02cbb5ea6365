#include "users/input_buffer.h"

#include <cstring>

namespace corvane {
namespace {

constexpr std::string_view stored_line_end{" \b\0", 3};

} // namespace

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

bool command_buffer::find_command()
{
    while (input_start_ < input_end_ && text_[input_start_] == '\0')
        ++input_start_;
    if (std::memchr(text_ + input_start_, '\0', input_end_ - input_start_) != nullptr)
        return true;

    std::memmove(text_, text_ + input_start_, input_end_ - input_start_);
    input_end_ -= input_start_;
    input_start_ = 0;
    if (room() > 0)
        return false;
    text_[input_end_++] = '\0';
    return true;
}

std::string_view command_buffer::take_command()
{
    const std::string_view command{text_ + input_start_};
    input_start_ += static_cast<std::int32_t>(command.size()) + 1;
    if (input_start_ == input_end_)
        input_start_ = input_end_ = 0;
    return command;
}

} // namespace corvane
