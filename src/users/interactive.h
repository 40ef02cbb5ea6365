// The record of a connected user, and the slots that hold them all.
//
// A record and its user object point at each other, and the record holds one
// reference to the object. Records are made and freed only by the main loop
// between jobs, so a pointer to one stays valid across any call into VXC code.
// What such a call can change is which object has the record (exec), whether
// that object is destructed, and whether the connection is to be closed.
#pragma once

#include "users/input_buffer.h"
#include "values/object_record.h"

#include <array>

namespace corvane {

struct ed_buffer;
struct input_to_record;

/// Anything but `normal` means that what the user types is hidden.
enum class echo_negotiation : std::uint8_t {
    normal,
    offered, ///< WILL ECHO was sent
    refused, ///< and answered with DONT ECHO
    agreed,  ///< and answered with DO ECHO
};

struct interactive {
    static constexpr int output_capacity = 800;

    std::int32_t channel = 0;
    ptr32<object> user_object;
    ptr32<input_to_record> pending_input_to;
    svalue prompt = constant_string_value("> "); ///< a string or a closure
    ptr32<object> modify_command_object;         ///< one reference
    std::uint32_t peer_address = 0;
    bool removal_started = false;
    bool close_requested = false; ///< the input loop removes the user on its next pass
    echo_negotiation echo_state = echo_negotiation::normal;
    bool catch_tell_enabled = true;
    ptr32<interactive> snooping;
    ptr32<object> snooper; ///< see snoop.h for its reference
    std::int32_t last_input_time = 0;
    shared_string notify_fail_text;
    std::uint32_t trace_flags = 0;
    shared_string trace_object_prefix;
    ptr32<corvane::ed_buffer> ed_buffer;

    // A user is on the flush list exactly while output is pending.
    std::int32_t pending_length = 0;
    ptr32<interactive> next_flush;
    ptr32<interactive> prev_flush;

    command_buffer input_buffer;
    char output_buffer[output_capacity];

    bool input_is_hidden() const { return echo_state != echo_negotiation::normal; }
};

inline constexpr int max_users = 40;

/// The users who are connected. reset_users_state() gives it its first value again.
struct user_slot_table {
    /// Null where a slot is free. A user keeps its slot for the whole connection.
    std::array<interactive*, max_users> slots{};
    int count = 0;
};
inline user_slot_table connected_users;

/// The connection of `ob`; null when `ob` is null or has none.
inline interactive* connection_of(const object* ob)
{
    return ob ? ob->interactive.get() : nullptr;
}

// The garbage collector's hooks for all users, their editors and their input_to records.
void users_gc_clear_refs();
void users_gc_count_refs();

} // namespace corvane
