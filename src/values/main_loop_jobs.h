// Work that cannot be done where the need for it shows, and waits for the main loop's next turn.
#pragma once

namespace corvane {

/// The flags of the jobs that wait. reset_values_state() gives them their first value again.
struct job_flags {
    /// Set together with the flag of any job, so that an ordinary turn tests only this one.
    bool extra_pending = false;

    /// The main loop clears it after the collection.
    bool gc_requested = false;
};
inline job_flags main_loop_jobs;

inline void request_garbage_collection()
{
    main_loop_jobs.gc_requested = true;
    main_loop_jobs.extra_pending = true;
}

} // namespace corvane
