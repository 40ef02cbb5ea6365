#include "lexer/source_input.h"

#include "compiler/line_numbers.h"
#include "lexer/pragmas.h"
#include "values/bulk_work.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

using source_file = source_text_input::source_file;
using include_record = source_text_input::include_record;

constexpr std::ptrdiff_t window_size = source_text_input::window_size;
constexpr std::ptrdiff_t initial_buffer_size = source_text_input::initial_buffer_size;
constexpr std::ptrdiff_t max_buffer_size = source_text_input::max_buffer_size;
constexpr std::ptrdiff_t push_margin = 10;

/// Macros and include files that use each other twice over multiply without nesting deeply; this ends that.
constexpr std::size_t max_bytes_per_compile = 32 << 20;

/// Source text of an ordinary size costs no ticks.
constexpr std::size_t free_bytes_per_compile = 128 << 10;

constexpr int no_descriptor = source_text_input::no_descriptor;

std::ptrdiff_t room_in_front()
{
    return source_input.input_position - (std::end(source_input.lexer_buffer) - source_input.buffer_size);
}

void grow_lexer_buffer()
{
    source_input.buffer_size = std::min(2 * source_input.buffer_size, max_buffer_size);
    std::fputs("reallocating defbuf.\n", stderr);
}

void stop_input(const char* message)
{
    if (!std::exchange(source_input.input_stopped, true))
        lexer_error(message);
}

/// Whether the compile may go on to scan that much more.
bool charge_bytes(std::size_t count)
{
    source_input.bytes_scanned += count;
    if (source_input.bytes_scanned > max_bytes_per_compile)
        stop_input("Too much source text");
    return !source_input.input_stopped;
}

std::ptrdiff_t read_window()
{
    if (!charge_bytes(window_size))
        return 0;
    const std::ptrdiff_t count =
        read(source_input.current_file.descriptor, source_input.current_file.window, window_size);
    if (count < 0)
        stop_input("Cannot read the file");
    return std::max<std::ptrdiff_t>(count, 0);
}

void limit_input_to_whole_lines()
{
    const std::size_t last_newline =
        std::string_view{source_input.current_file.window, source_input.current_file.window_end()}.rfind('\n');
    if (last_newline != std::string_view::npos) {
        source_input.input_limit = source_input.current_file.window + last_newline + 1;
        return;
    }
    source_input.input_limit = source_input.current_file.window_end();
    source_input.input_limit[-1] = '\n';
    lexer_error("line too long");
}

void limit_input_to_end_of_file(char* end)
{
    if (end[-1] != '\n' || !source_input.current_file.has_text)
        *end++ = '\n';
    *end = '\n';
    source_input.input_limit = end;
    source_input.current_file.is_exhausted = true;
}

/// The unfinished line at the end of the window moves in front of it, where the next bytes of the file complete it.
void refill_input()
{
    const std::ptrdiff_t unfinished = source_input.current_file.window_end() - source_input.input_limit;
    source_input.input_position = source_input.current_file.window - unfinished;
    std::memcpy(source_input.input_position, source_input.input_limit, unfinished);
    source_input.input_position[-1] = '\n';

    const std::ptrdiff_t count = read_window();
    source_input.current_file.has_text |= count > 0;
    if (count == window_size)
        limit_input_to_whole_lines();
    else
        limit_input_to_end_of_file(source_input.current_file.window + count);
}

/// A file begins as a used-up window whose last newline has yet to be passed.
void begin_file(int descriptor, char* window_end)
{
    source_input.current_file = {descriptor, window_end - window_size};
    source_input.input_limit = window_end;
    source_input.input_position = window_end - 1;
    *source_input.input_position = '\n';
    compilation.current_line = 0;
    --lexing.compiled_line_count; // That newline ends no line of the file.
    pragmas.type_check_level = TYPES_UNCHECKED;
}

void close_file(source_file& file)
{
    if (file.descriptor != no_descriptor)
        close(std::exchange(file.descriptor, no_descriptor));
}

/// The main file's descriptor is the caller's; those of the include files are the lexer's own.
void close_include_files()
{
    if (source_input.include_stack.empty())
        return;
    close_file(source_input.current_file);
    for (include_record& outer : std::span{source_input.include_stack}.subspan(1))
        close_file(outer.file);
}

void name_current_file()
{
    compilation.current_file_name = source_input.include_stack.empty()
                                        ? source_input.main_file_name
                                        : source_input.include_stack.back().included_path.c_str();
}

} // namespace

void lexer_error(const char* message)
{
    ++source_input.lexer_error_count;
    print_compile_error(message);
}

std::string_view take_rest_of_line()
{
    const std::string_view rest = input_ahead().substr(0, input_ahead().find('\n'));
    source_input.input_position += rest.size();
    return rest;
}

bool continue_on_next_line()
{
    if (at_end_of_file())
        return false;
    ++compilation.current_line;
    ++lexing.compiled_line_count;
    if (++source_input.input_position == source_input.input_limit && !source_input.current_file.is_exhausted)
        refill_input();
    return !at_end_of_file();
}

bool take_line_continuation()
{
    if (!take_input("\\\n") && !take_input("\\\r\n"))
        return false;
    --source_input.input_position;
    return true;
}

bool push_input_text(std::string_view text)
{
    if (room_in_front() - std::ssize(text) < push_margin) {
        lexer_error("Macro expansion buffer overflow");
        return false;
    }
    if (!charge_bytes(text.size()))
        return false;
    source_input.input_position -= text.size();
    text.copy(source_input.input_position, text.size());
    return true;
}

void open_main_input(int descriptor)
{
    source_input.buffer_size = initial_buffer_size;
    source_input.bytes_scanned = 0;
    source_input.lexer_error_count = 0;
    source_input.input_stopped = false;
    source_input.main_file_name = compilation.current_file_name;
    begin_file(descriptor, std::end(source_input.lexer_buffer) - 1);
    end_line();
}

void pay_for_source_text()
{
    if (source_input.bytes_scanned > free_bytes_per_compile)
        pay_for(source_input.bytes_scanned - free_bytes_per_compile, work_rate::bytes_compiled);
}

// A file needs its window and as much again for an unfinished line; a third share is left for its macros if possible.
bool make_room_for_include()
{
    if (room_in_front() < 3 * window_size && source_input.buffer_size < max_buffer_size)
        grow_lexer_buffer();
    if (room_in_front() < 2 * window_size) {
        lexer_error("Maximum total buffer size exceeded");
        return false;
    }
    return charge_bytes(window_size);
}

void enter_include_file(int descriptor, std::string path, std::string_view name)
{
    line_number_enter_include(name);
    source_input.include_stack.push_back({source_input.current_file, source_input.input_position,
                                          source_input.input_limit, compilation.current_line, pragmas.type_check_level,
                                          std::move(path)});
    name_current_file();
    begin_file(descriptor, source_input.input_position);
}

bool leave_include_file()
{
    if (source_input.include_stack.empty())
        return false;
    close_file(source_input.current_file);

    const include_record& outer = source_input.include_stack.back();
    source_input.current_file = outer.file;
    source_input.input_position = outer.position;
    source_input.input_limit = outer.limit;
    compilation.current_line = outer.line;
    pragmas.type_check_level = outer.strictness;
    source_input.include_stack.pop_back();

    name_current_file();
    line_number_leave_include();
    return true;
}

// This is called from the master while the scanner is reporting an error, so it leaves the input where it is.
void abandon_include_files()
{
    if (!compilation.current_file_name || source_input.input_stopped)
        return;
    close_include_files();
    stop_input(
        ("File descriptors exhausted, include nesting: " + std::to_string(source_input.include_stack.size())).c_str());
}

void reset_source_input()
{
    close_include_files();
    // Made again where it lies: the buffer is too big for a temporary.
    std::destroy_at(&source_input);
    std::construct_at(&source_input);
}

} // namespace corvane
