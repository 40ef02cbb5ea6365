#include "users/input_loop.h"

#include "host/alarm.h"
#include "host/channels.h"
#include "interpreter/command_giver.h"
#include "interpreter/eval_cost.h"
#include "interpreter/trace.h"
#include "interpreter/world_services.h"
#include "platform/signals.h"
#include "users/connections.h"
#include "users/output.h"
#include "users/snoop.h"
#include "users/telnet.h"

#include <cstring>
#include <string>

namespace corvane {
namespace {

constexpr int highest_slot = max_users - 1;

/// How many more lines than one an editing user may have in a row.
constexpr int longest_ed_burst = 20;

/// What came of reading the channels.
enum class progress { none, bytes_read, user_lost };

/// What the master and a user object do about a connection is a job of its own, on nobody's behalf.
void begin_job()
{
    reset_eval_cost();
    acting.command_giver = nullptr;
    acting.active_user = nullptr;
    this_job.current_object = nullptr;
}

void disconnect(interactive& user)
{
    begin_job();
    remove_interactive(*user.user_object);
    flush_all_output();
}

bool accept_connection()
{
    const int channel = channel_accept();
    if (channel < 0)
        return false;
    begin_job();
    new_user(channel);
    return true;
}

bool remove_closing_users()
{
    bool removed = false;
    for (interactive* user : connected_users.slots) {
        if (user && std::exchange(user->close_requested, false)) {
            disconnect(*user);
            removed = true;
        }
    }
    return removed;
}

/// A hidden line is a password, of which no part may be shown or be taken for a command. One that fills the buffer
/// is not cut: the rest of it is read and dropped while its echo is still off, and so is whatever of it does not fit
/// the game's line.
bool has_command(interactive& user)
{
    return user.input_buffer.has_command(user.input_is_hidden());
}

channel_mask channels_without_command()
{
    channel_mask mask = 0;
    for (interactive* user : connected_users.slots) {
        if (user && !has_command(*user))
            mask |= channel_bit(user->channel);
    }
    return mask;
}

/// The device hands on at most one line in a read, so nothing of what follows its end is lost.
bool drop_rest_of_hidden_line(interactive& user)
{
    char bytes[command_buffer::capacity];
    const int count = channel_read(user.channel, bytes);
    if (count > 0 && std::memchr(bytes, '\n', static_cast<std::size_t>(count)) != nullptr)
        user.input_buffer.end_filled_line();
    return count != 0;
}

/// False when the connection has ended.
bool read_input(interactive& user)
{
    // Only a user without a complete command is read, so this drops a half line and nothing else.
    if (channel_was_interrupted(user.channel))
        user.input_buffer.clear();
    if (user.input_is_hidden() && user.input_buffer.is_filled())
        return drop_rest_of_hidden_line(user);

    char bytes[command_buffer::capacity];
    const int count = channel_read(user.channel, {bytes, user.input_buffer.room()});
    if (count > 0)
        user.input_buffer.append({bytes, static_cast<std::size_t>(count)});
    else if (count < 0)
        write_debug_log("read EMSGSIZE !\n");
    return count != 0;
}

progress read_ready_channels()
{
    const channel_mask ready = channel_poll(channels_without_command());
    if (ready == 0)
        return progress::none;
    for (interactive* user : connected_users.slots) {
        if (user && (ready & channel_bit(user->channel)) != 0 && !read_input(*user)) {
            disconnect(*user);
            return progress::user_lost;
        }
    }
    return progress::bytes_read;
}

bool can_give_command(const interactive& user)
{
    return !user.close_requested && !user.user_object->destructed();
}

void pass_turn()
{
    --input_loop.next_slot;
    input_loop.ed_burst = 0;
}

/// The next user in turn who has a line. Null when nobody has, or when a round has ended and the alarm has fired.
interactive* next_user_with_command()
{
    for (int step = 0; step <= max_users; ++step, pass_turn()) {
        if (input_loop.next_slot < 0) {
            if (alarm_clock.rung)
                break;
            input_loop.next_slot = highest_slot;
        }
        if (interactive* user = connected_users.slots[input_loop.next_slot];
            user && can_give_command(*user) && has_command(*user))
            return user;
    }
    input_loop.next_slot = highest_slot;
    return nullptr;
}

/// False when the code that ran on seeing the line (the user's catch_tell, a snooper's) has left nobody to carry it
/// out.
bool take_command(interactive& user, std::span<char> line)
{
    acting.command_giver = user.user_object;
    tracing.active_bits = user.trace_flags;
    user.last_input_time = world_clock.driver_time;
    const bool hidden = user.input_is_hidden();
    const std::string_view command = user.input_buffer.next_command();
    const filtered_command filtered = telnet_filter_line(user, line, command);
    // Cut when the game's line cannot hold it, or when it filled the buffer and the rest of it was dropped.
    const bool is_cut = hidden && (!filtered.rest.empty() || command_buffer::is_longest(command));
    user.input_buffer.take_command(hidden ? std::string_view{} : filtered.rest);
    if (is_cut)
        send_to_connection(user, "The line was too long: only its first 1999 characters were taken.\n");
    if (user.ed_buffer && input_loop.ed_burst < longest_ed_burst)
        ++input_loop.ed_burst;
    else
        pass_turn();

    this_job.current_object = nullptr;
    send_telnet_commands(user, filtered.answers);
    if (user.snooper && !user.input_is_hidden() && can_give_command(user))
        send_to_snooper(user, std::string{"% "} + line.data() + '\n');
    acting.command_giver = if_alive(user.user_object);
    return can_give_command(user);
}

} // namespace

bool next_user_command(std::span<char> line)
{
    for (bool idle = false;;) {
        serve_channels(idle);
        const bool accepted = accept_connection();
        const bool removed = remove_closing_users();
        poll_alarm();
        const progress reading = read_ready_channels();
        if (reading == progress::user_lost)
            return false;

        if (interactive* user = next_user_with_command())
            return take_command(*user, line);
        if (alarm_clock.rung) {
            input_loop.heart_beat_cycle_due = true;
            return false;
        }

        // The code that ran for a coming or going user may have destructed somebody, or asked for a shutdown.
        if (accepted || removed || shutdown_signalled())
            return false;
        idle = reading == progress::none;
    }
}

} // namespace corvane
