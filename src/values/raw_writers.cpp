/*
 * Formats and writes straight to a descriptor, with digits kept on the stack. write_format() calls
 * write_head() once per argument; each call writes up to one directive and returns the rest for
 * the next. For "%d of %x" with 5 and 255, the first call writes "5" and returns " of %x", and the
 * second writes " of 000000ff".
 */
#include "values/raw_writers.h"

#include "values/allocator.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace corvane {
namespace {

/// An operator who wants the reports without the blocks' contents names a descriptor above this.
constexpr int last_descriptor_for_contents = 70;

void write_number(int descriptor, const char* format, std::uint32_t number)
{
    std::array<char, sizeof "4294967295"> digits{};
    std::snprintf(digits.data(), digits.size(), format, number);
    write_text(descriptor, digits.data());
}

/// Writes up to and including the first directive that takes an argument, and returns the rest.
std::string_view write_head(int descriptor, std::string_view format, const raw_argument& argument)
{
    for (;;) {
        const std::size_t percent = format.find('%');
        write_text(descriptor, format.substr(0, percent));
        // With no directive left the argument is dropped, and so is a lone % at the end of the
        // format.
        if (percent == std::string_view::npos || percent + 1 == format.size())
            return {};

        const char directive = format[percent + 1];
        format.remove_prefix(percent + 2);
        switch (directive) {
        case '%':
            write_text(descriptor, "%");
            continue;
        case 'd':
            write_number(descriptor, "%u", argument.number);
            break;
        case 'x':
            write_number(descriptor, "%08x", argument.number);
            break;
        case 's':
            write_text(descriptor, argument.text);
            break;
        // An unknown directive prints nothing but still uses up its argument.
        default:
            break;
        }
        return format;
    }
}

} // namespace

bool write_text(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        // A short write leaves the rest for the next round. After a result of 0 errno says
        // nothing, so only a negative one with EINTR is tried again.
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written > 0)
            text.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

void write_format(int descriptor, std::string_view format, std::initializer_list<raw_argument> arguments)
{
    for (const raw_argument& argument : arguments)
        format = write_head(descriptor, format, argument);
    write_text(descriptor, format);
}

void write_block_bytes(int descriptor, const void* payload)
{
    if (descriptor > last_descriptor_for_contents)
        return;
    write_text(descriptor, {static_cast<const char*>(payload), payload_size(payload)});
    write_text(descriptor, "\n");
}

} // namespace corvane
