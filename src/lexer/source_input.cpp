#include "lexer/source_input.h"

#include "compiler/line_numbers.h"
#include "lexer/pragmas.h"
#include "values/bulk_work.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace {

constexpr std::ptrdiff_t window_size = 2048;

// A compile begins with a small part of the buffer, and is given more as its includes nest.
constexpr std::ptrdiff_t initial_buffer_size = 14049;
constexpr std::ptrdiff_t max_buffer_size = 400000;
constexpr std::ptrdiff_t push_margin = 10;

/// Macros and include files that use each other twice over multiply without nesting deeply; this ends that.
constexpr std::size_t max_bytes_per_compile = 32 << 20;

/// Source text of an ordinary size costs no ticks.
constexpr std::size_t free_bytes_per_compile = 128 << 10;

constexpr int no_descriptor = -1;

struct source_file {
    int descriptor = no_descriptor;
    char* window = nullptr;
    bool has_text = false;
    bool is_exhausted = false;

    char* window_end() const { return window + window_size; }
};

/// What to come back to when an include file ends.
struct include_record {
    source_file file;
    char* position;
    char* limit;
    int line;
    type_strictness strictness;
    std::string included_path;
};

char lexer_buffer[max_buffer_size];
std::ptrdiff_t buffer_size = initial_buffer_size;
std::size_t bytes_scanned = 0;

source_file current_file;
const char* main_file_name = nullptr;
std::vector<include_record> include_stack;

std::ptrdiff_t room_in_front()
{
    return input_position - (std::end(lexer_buffer) - buffer_size);
}

void grow_lexer_buffer()
{
    buffer_size = std::min(2 * buffer_size, max_buffer_size);
    std::fputs("reallocating defbuf.\n", stderr);
}

void stop_input(const char* message)
{
    if (!std::exchange(input_stopped, true))
        lexer_error(message);
}

/// Whether the compile may go on to scan that much more.
bool charge_bytes(std::size_t count)
{
    bytes_scanned += count;
    if (bytes_scanned > max_bytes_per_compile)
        stop_input("Too much source text");
    return !input_stopped;
}

std::ptrdiff_t read_window()
{
    if (!charge_bytes(window_size))
        return 0;
    const std::ptrdiff_t count = read(current_file.descriptor, current_file.window, window_size);
    if (count < 0)
        stop_input("Cannot read the file");
    return std::max<std::ptrdiff_t>(count, 0);
}

void limit_input_to_whole_lines()
{
    const std::size_t last_newline = std::string_view{current_file.window, current_file.window_end()}.rfind('\n');
    if (last_newline != std::string_view::npos) {
        input_limit = current_file.window + last_newline + 1;
        return;
    }
    input_limit = current_file.window_end();
    input_limit[-1] = '\n';
    lexer_error("line too long");
}

void limit_input_to_end_of_file(char* end)
{
    if (end[-1] != '\n' || !current_file.has_text)
        *end++ = '\n';
    *end = '\n';
    input_limit = end;
    current_file.is_exhausted = true;
}

/// The unfinished line at the end of the window moves in front of it, where the next bytes of the file complete it.
void refill_input()
{
    const std::ptrdiff_t unfinished = current_file.window_end() - input_limit;
    input_position = current_file.window - unfinished;
    std::memcpy(input_position, input_limit, unfinished);
    input_position[-1] = '\n';

    const std::ptrdiff_t count = read_window();
    current_file.has_text |= count > 0;
    if (count == window_size)
        limit_input_to_whole_lines();
    else
        limit_input_to_end_of_file(current_file.window + count);
}

/// A file begins as a used-up window whose last newline has yet to be passed.
void begin_file(int descriptor, char* window_end)
{
    current_file = {descriptor, window_end - window_size};
    input_limit = window_end;
    input_position = window_end - 1;
    *input_position = '\n';
    compilation.current_line = 0;
    --compiled_line_count; // That newline ends no line of the file.
    type_check_level = TYPES_UNCHECKED;
}

void close_file(source_file& file)
{
    if (file.descriptor != no_descriptor)
        close(std::exchange(file.descriptor, no_descriptor));
}

void name_current_file()
{
    compilation.current_file_name = include_stack.empty() ? main_file_name : include_stack.back().included_path.c_str();
}

} // namespace

void lexer_error(const char* message)
{
    ++lexer_error_count;
    print_compile_error(message);
}

std::string_view take_rest_of_line()
{
    const std::string_view rest = input_ahead().substr(0, input_ahead().find('\n'));
    input_position += rest.size();
    return rest;
}

bool continue_on_next_line()
{
    if (at_end_of_file())
        return false;
    ++compilation.current_line;
    ++compiled_line_count;
    if (++input_position == input_limit && !current_file.is_exhausted)
        refill_input();
    return !at_end_of_file();
}

bool take_line_continuation()
{
    if (!take_input("\\\n") && !take_input("\\\r\n"))
        return false;
    --input_position;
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
    input_position -= text.size();
    text.copy(input_position, text.size());
    return true;
}

void open_main_input(int descriptor)
{
    buffer_size = initial_buffer_size;
    bytes_scanned = 0;
    lexer_error_count = 0;
    input_stopped = false;
    main_file_name = compilation.current_file_name;
    begin_file(descriptor, std::end(lexer_buffer) - 1);
    end_line();
}

void pay_for_source_text()
{
    if (bytes_scanned > free_bytes_per_compile)
        pay_for(bytes_scanned - free_bytes_per_compile, work_rate::bytes_compiled);
}

// A file needs its window and as much again for an unfinished line; a third share is left for its macros if possible.
bool make_room_for_include()
{
    if (room_in_front() < 3 * window_size && buffer_size < max_buffer_size)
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
    include_stack.push_back(
        {current_file, input_position, input_limit, compilation.current_line, type_check_level, std::move(path)});
    name_current_file();
    begin_file(descriptor, input_position);
}

bool leave_include_file()
{
    if (include_stack.empty())
        return false;
    close_file(current_file);

    const include_record& outer = include_stack.back();
    current_file = outer.file;
    input_position = outer.position;
    input_limit = outer.limit;
    compilation.current_line = outer.line;
    type_check_level = outer.strictness;
    include_stack.pop_back();

    name_current_file();
    line_number_leave_include();
    return true;
}

// This is called from the master while the scanner is reporting an error, so it leaves the input where it is.
void abandon_include_files()
{
    if (!compilation.current_file_name || input_stopped)
        return;
    if (!include_stack.empty()) {
        close_file(current_file);
        for (include_record& outer : std::span{include_stack}.subspan(1))
            close_file(outer.file);
    }
    stop_input(("File descriptors exhausted, include nesting: " + std::to_string(include_stack.size())).c_str());
}

} // namespace corvane
