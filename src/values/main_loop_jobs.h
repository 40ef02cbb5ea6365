// Work that cannot be done where the need for it shows, and waits for the main loop's next turn.
#pragma once

namespace corvane {

/// Set together with the flag of any job, so that an ordinary turn tests only this one.
inline bool extra_jobs_pending = false;

/// The main loop clears it after the collection.
inline bool gc_requested = false;

inline void request_garbage_collection()
{
    gc_requested = true;
    extra_jobs_pending = true;
}

} // namespace corvane
