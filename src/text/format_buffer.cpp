#include "text/format_buffer.h"

#include <span>

namespace corvane {

void fail_with_overflow()
{
    throw format_failure{"BUFF_SIZE overflowed..."};
}

void format_buffer::add_pad(std::size_t count, std::string_view pad)
{
    char* const start = extend(count);
    if (pad.size() == 1) {
        std::memset(start, pad.front(), count);
        return;
    }
    std::size_t position = 0;
    for (char& c : std::span{start, count}) {
        if (pad[position] == '\\')
            ++position;
        c = pad[position];
        position = (position + 1) % pad.size();
    }
}

void format_buffer::add_padded(std::string_view piece, const field_format& field, bool pad_behind)
{
    const std::size_t room = field.width - piece.size();
    std::size_t behind = 0;
    if (field.align == alignment::left)
        behind = room;
    else if (field.align == alignment::centre)
        behind = room / 2;

    add_pad(room - behind, field.pad);
    add(piece);
    if (pad_behind)
        add_pad(behind, field.pad);
}

} // namespace corvane
