/*
 * Finds the source position of running code and of its callers, and prints the chain of calls from
 * the oldest frame to the newest. Each frame is first paired with the registers of its own
 * function, which are then turned into a file and line, or into an address and offset for a
 * lambda. Everything is read from the shared machine state, so the frames must still be in place
 * when the trace is made.
 */
#include "interpreter/call_trace.h"

#include "compiler/line_numbers.h"
#include "interpreter/frames.h"
#include "values/error_format.h"
#include "values/messages.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <cstdio>

namespace corvane {
namespace {

/// A frame holds the registers of its caller, so those of its own function are in the frame above.
struct activation {
    function_header function;
    const program* prog;
    const code_byte* position;

    bool has_source() const { return prog->contains(function.position); }
};

activation activation_of(const control_frame& frame)
{
    // The topmost frame has none above it; its registers are still live in the machine.
    if (&frame == machine.control_sp)
        return {{frame.function_header}, machine.current_program, machine.program_counter};
    const control_frame& above = (&frame)[1];
    return {{frame.function_header}, above.program, above.program_counter};
}

const char* name_or_nothing(const object* ob)
{
    return ob && ob->name ? ob->c_name() : "";
}

/// The current object at the level of `frame`, as the next call from outside the machine saved it.
const object* object_of(const control_frame& frame)
{
    const control_frame* const end = machine.control_sp + 1;
    const control_frame* const next_call = std::find_if(&frame + 1, end, is_outer);
    // With no outer call above, the frame belongs to the level that runs now.
    return next_call != end ? next_call->object : this_job.current_object;
}

code_location location_of(const activation& running)
{
    if (running.has_source()) {
        const char* file = "";
        const int line = find_line_number(running.position, running.prog, file);
        return {file, line};
    }
    const auto address = reinterpret_cast<std::uintptr_t>(running.function.position) - arena_origin();
    // Room for eight hex digits, the most that 32 bits need. Shorter addresses are padded with
    // blanks to six places, so 0x1a2b shows as "0x  1a2b".
    char name[sizeof "<lambda 0x12345678>"];
    std::snprintf(name, sizeof name, "<lambda 0x%6x>", static_cast<std::uint32_t>(address));
    return {name, static_cast<int>(running.position - running.function.code())};
}

void print_function_line(const char* name, const code_location& where, const char* object_name)
{
    print_and_log("'%15s' in '%20.200s' ('%20.200s')line %d\n", name, where.file.c_str(), object_name, where.line);
}

} // namespace

void print_and_log(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = format_error_message(format, arguments);
    va_end(arguments);
    // The finished text goes out without being taken as a format again, so a percent sign from an
    // argument does no harm.
    std::fputs(text.c_str(), stdout);
    write_debug_log("%s", text.c_str());
}

code_location current_line_and_file()
{
    if (!machine.current_program || active_frames().empty())
        return {};
    // The topmost frame may be that of a catch, which has no function, so the header comes from
    // the function's frame and the position from the machine.
    return location_of({{running_function_frame().function_header}, machine.current_program, machine.program_counter});
}

const char* print_call_trace()
{
    if (!machine.current_program)
        return nullptr;
    if (active_frames().empty())
        print_and_log("No trace.\n");

    // Ends up as the object of the innermost heart_beat that has called something, or null. A
    // heart_beat in the topmost frame does not count.
    const char* beating_object = nullptr;
    code_location where;
    for (const control_frame& frame : active_frames()) {
        const char* const object_name = name_or_nothing(object_of(frame));
        if (!frame.function_header) {
            // A catch has no position of its own, so `where` is kept across the loop and repeats
            // that of the frame before.
            print_function_line("CATCH", where, object_name);
            continue;
        }
        const activation running = activation_of(frame);
        where = location_of(running);
        if (!running.has_source()) {
            print_and_log("%s in '%20.200s' ('%20.200s')offset %d\n", where.file.c_str(), running.prog->c_name(),
                          object_name, where.line);
            continue;
        }
        const shared_string name = running.function.name();
        print_function_line(name.c_str(), where, object_name);
        if (name.view() == "heart_beat" && &frame != machine.control_sp) {
            const object* const beating = is_outer(frame) ? frame.object : object_of(frame);
            beating_object = beating ? beating->c_name() : nullptr;
        }
    }
    return beating_object;
}

} // namespace corvane
