/*
 * Decides who gets a message, offers it to catch_tell and the snooper, and buffers what is left
 * for the connection. A text that would take the buffer to its capacity goes out in packets, and
 * only the remainder is buffered again. The users with buffered output form a doubly linked list
 * in `outgoing`, which flush_all_output empties from the front.
 */
#include "users/output.h"

#include "host/channels.h"
#include "interpreter/command_giver.h"
#include "users/snoop.h"
#include "world/telling.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace corvane {
namespace {

constexpr std::size_t packet_size = 1024;

/// What is pending and the new text together. A longer text is sent as several messages.
constexpr std::size_t longest_message = 9999;

// A user is in the list exactly while pending_length is not 0, so this may run only for one whose
// buffer was empty until now.
void add_to_flush_list(interactive& user)
{
    user.prev_flush = nullptr;
    user.next_flush = outgoing.flush_list;
    if (outgoing.flush_list)
        outgoing.flush_list->prev_flush = &user;
    outgoing.flush_list = &user;
}

// A null prev_flush marks the head of the list. Zeroing the length here keeps list and buffer in
// step.
void remove_from_flush_list(interactive& user)
{
    if (user.prev_flush)
        user.prev_flush->next_flush = user.next_flush;
    else
        outgoing.flush_list = user.next_flush;
    if (user.next_flush)
        user.next_flush->prev_flush = user.prev_flush;
    user.pending_length = 0;
}

/// The buffer stays readable until more is added to it.
std::string_view take_pending(interactive& user)
{
    const std::string_view pending{user.output_buffer, static_cast<std::size_t>(user.pending_length)};
    if (!pending.empty())
        remove_from_flush_list(user);
    return pending;
}

// The caller must have made sure that the text fits, as nothing is checked against the capacity
// here.
void add_pending(interactive& user, std::string_view text)
{
    if (text.empty())
        return;
    if (user.pending_length == 0)
        add_to_flush_list(user);
    user.pending_length += static_cast<std::int32_t>(text.copy(user.output_buffer + user.pending_length, text.size()));
}

/// Writes as much of `text` as makes one packet, and returns the rest.
std::string_view write_packet(int channel, std::string_view text)
{
    char packet[packet_size];
    std::size_t length = 0;
    // A newline needs two bytes and is never split: with 1023 bytes filled it would make 1025, so
    // it waits for the next packet.
    for (; !text.empty() && length + (text.front() == '\n' ? 2 : 1) <= packet_size; text.remove_prefix(1)) {
        if (text.front() == '\n')
            packet[length++] = '\r';
        packet[length++] = text.front();
    }
    // A failed write drops the rest of the text too, since the empty return value ends the loops
    // of the callers.
    if (channel_write(channel, {packet, length}) < 0) {
        std::fputs("comm1: write EMSGSIZE.\n", stderr);
        return {};
    }
    ++outgoing.packets_sent;
    outgoing.bytes_sent += length;
    return text;
}

/// With `forced`, also the connection of a command giver that is destructed or closing.
interactive* receiver(bool forced = false)
{
    if (forced)
        return connection_of(acting.command_giver);
    // Asked anew for each message, because a catch_tell may have destructed or disconnected the
    // command giver since the last one.
    interactive* user = connection_of(if_alive(acting.command_giver));
    return user && !user->close_requested ? user : nullptr;
}

void print_without_receiver(std::string_view text)
{
    std::printf("]%.*s", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

void deliver_message(interactive& user, std::string_view text)
{
    ++outgoing.add_message_calls;
    // A message that catch_tell takes ends here: neither the snooper nor the connection gets it.
    if (user.catch_tell_enabled && interactive_catch_tell(*user.user_object, text))
        return;
    if (!user.snooper) {
        send_to_connection(user, text);
        return;
    }

    // The snooper's code may free the original.
    std::string copy{'%'};
    // One copy serves both: the snooper gets it whole, the user from its second byte on.
    copy += text;
    send_to_snooper(user, copy);
    send_to_connection(user, std::string_view{copy}.substr(1));
}

void deliver_in_pieces(const std::string& whole, bool forced)
{
    for (std::string_view rest = whole; !rest.empty();) {
        interactive* user = receiver(forced);
        if (!user)
            return print_without_receiver(rest);
        // With 500 bytes pending the first piece has 9499 bytes, so that pending and new text
        // together just reach the limit.
        const std::string_view piece = rest.substr(0, longest_message - user->pending_length);
        rest.remove_prefix(piece.size());
        deliver_message(*user, piece);
    }
}

void deliver(std::string_view text, bool forced)
{
    // A text within the limit is passed on as it is. A longer one is copied first, since the code
    // run for one piece might free what the next is to be cut from.
    interactive* user = receiver(forced);
    if (!user)
        print_without_receiver(text);
    else if (user->pending_length + text.size() <= longest_message)
        deliver_message(*user, text);
    else
        deliver_in_pieces(std::string{text}, forced);
}

} // namespace

void add_message_text(std::string_view text)
{
    deliver(text, false);
}

void add_forced_message(std::string_view text)
{
    deliver(text, true);
}

void add_message(const char* format, ...)
{
    char short_text[256] = "";
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(short_text, sizeof short_text, format, arguments);
    va_end(arguments);
    // By its length, since "%c" may have made a NUL.
    if (length < 0)
        return;
    // A length of 255 still leaves room for the NUL. From 256 on the text was cut short and is
    // formatted again.
    if (length < static_cast<int>(sizeof short_text))
        return add_message_text({short_text, static_cast<std::size_t>(length)});

    // The NUL lands on the string's own terminator, hence the size plus one. The argument list is
    // started again because the first vsnprintf has used it up.
    std::string long_text(length, '\0');
    va_start(arguments, format);
    std::vsnprintf(long_text.data(), long_text.size() + 1, format, arguments);
    va_end(arguments);
    add_message_text(long_text);
}

void send_to_connection(interactive& user, std::string_view text)
{
    // Strictly less, so the buffer never becomes quite full.
    if (user.pending_length + text.size() < interactive::output_capacity)
        return add_pending(user, text);

    // Copied out of the buffer, because add_pending below writes the remainder into that same
    // buffer.
    std::string message{take_pending(user)};
    message += text;
    std::string_view rest = message;
    while (rest.size() >= interactive::output_capacity)
        rest = write_packet(user.channel, rest);
    add_pending(user, rest);
}

void flush_output(interactive& user)
{
    // No copy is needed here, as nothing is added to the buffer while the packets are written.
    for (std::string_view rest = take_pending(user); !rest.empty();)
        rest = write_packet(user.channel, rest);
}

void flush_all_output()
{
    // Ends even when writing fails, since flush_output takes the user off the list before its
    // first packet.
    while (outgoing.flush_list)
        flush_output(*outgoing.flush_list);
}

} // namespace corvane
