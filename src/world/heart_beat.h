// The heart-beat cycle, from which everything timed hangs, and the objects that beat.
//
// They wait in a queue linked through next_heart_beat; an object is in it exactly
// while it has O_HEART_BEAT. Whoever is called goes to the back, so those that a
// slow cycle did not reach are the first of the next.
#pragma once

#include "values/object_record.h"

namespace corvane {

struct heart_beat_queue {
    object* head = nullptr;
    object* tail = nullptr;
    int count = 0;

    void append(object& ob);
    void remove(object& ob);

    /// Sends the first object to the back, and returns it.
    object& rotate();
};

/// The objects that beat, and how far the cycles got.
struct heart_beat_schedule {
    /// The object whose heart_beat is running, or null. An error takes it from here to switch it off.
    object* beating = nullptr;

    heart_beat_queue queue;

    int cycles_started = 0;
    double percentage_reached = 100.0;
};
inline heart_beat_schedule heart_beats;

/// Restarts the alarm, advances world_clock.driver_time, and runs the heart beats, the scan of idle objects and the due
/// call_outs. Only between jobs. An error in a heart beat ends the cycle, and goes to the caller's recovery point.
void run_heart_beat_cycle();

/// True when that changed anything.
bool set_heart_beat(object& ob, bool on);

/// A new array of the objects that have a heart beat, the next to be called first.
[[nodiscard]] array& heart_beat_info();

/// Sends the heart beats' lines of the long status report to the command giver.
void heart_beat_statistics();

} // namespace corvane
