#include "memory/program_image.h"

#include "compiler/program.h"
#include "values/messages.h"

namespace corvane {
namespace {

constexpr int debug_level_for_pointers = 2;

/// A table that is absent stays null; no table lies at distance 0, where the header is.
template <typename... Tables>
void shift(std::int32_t distance, ptr32<Tables>&... tables)
{
    ((tables = tables ? ptr32<Tables>::from_offset(tables.offset() + distance) : nullptr), ...);
}

void shift_tables(program& prog, std::int32_t distance)
{
    shift(distance, prog.code, prog.line_table, prog.name_index, prog.function_table, prog.string_table,
          prog.variable_table, prog.inherit_table, prog.arg_types, prog.arg_type_start);
}

void log_pointers(const char* step, std::initializer_list<std::int32_t> pointers)
{
    if (debugging.level < debug_level_for_pointers)
        return;
    write_debug_log("%s:", step);
    for (const std::int32_t pointer : pointers)
        write_debug_log(" %X", static_cast<unsigned>(pointer));
    write_debug_log("\n");
}

} // namespace

void locate_out(program& prog)
{
    log_pointers("locate_out", {prog.code.offset(), prog.line_table.offset(), prog.function_table.offset(),
                                prog.string_table.offset(), prog.variable_table.offset(), prog.inherit_table.offset(),
                                prog.arg_types.offset(), prog.arg_type_start.offset()});
    shift_tables(prog, -arena_offset(&prog));
}

void locate_in(program& image)
{
    shift_tables(image, arena_offset(&image));
    log_pointers("locate_in", {image.code.offset(), image.line_table.offset(), image.function_table.offset(),
                               image.string_table.offset(), image.variable_table.offset(), image.inherit_table.offset(),
                               image.arg_types.offset()});
}

} // namespace corvane
