// The record of an object: the fixed fields, then its variables.
//
// Destruction only marks and queues an object; the main loop frees it between
// two jobs. So a plain pointer to an object that was alive at any time during
// the current job stays valid until that job ends. What any call into VXC code
// can change is whether it is destructed, where it is, whether it is connected,
// and whether its program is in memory.
#pragma once

#include "values/check.h"
#include "values/svalue.h"
#include "values/wizlist_entry.h"

namespace corvane {

struct interactive;
struct program;
struct sentence;

enum object_flag : std::uint16_t {
    O_HEART_BEAT = 0x0001,
    O_IS_WIZARD = 0x0002,
    O_ENABLE_COMMANDS = 0x0004,
    O_CLONE = 0x0008,
    O_DESTRUCTED = 0x0010,
    O_SWAPPED = 0x0020,
    O_ONCE_INTERACTIVE = 0x0040,
    O_APPROVED = 0x0080,
    O_RESET_STATE = 0x0100,    ///< no apply since the last create or reset
    O_WILL_CLEAN_UP = 0x0200,  ///< its program defines clean_up
    O_CLOSURES_BOUND = 0x0400, ///< closures name its functions or variables by number
};

struct object {
    std::uint16_t flags = 0;
    std::int16_t total_light = 0;
    std::int32_t next_reset = 0;
    std::int32_t time_of_ref = 0;
    std::int32_t ref = 1;
    std::int32_t swap_num = -1;
    ptr32<corvane::program> program; ///< null while swapped
    ptr32<char> name;
    ptr32<object> next_all;
    ptr32<object> next_inside;
    ptr32<object> next_heart_beat;
    ptr32<object> next_name_hash;
    ptr32<object> first_inside;
    ptr32<object> container;
    ptr32<object> shadow_target; ///< the object that this one shadows
    ptr32<object> shadow_above;  ///< the object that shadows this one
    ptr32<corvane::interactive> interactive;
    ptr32<sentence> sentences;
    ptr32<wizlist_entry> uid;
    ptr32<wizlist_entry> euid;
    ptr32<object> next_living;
    shared_string living_name;

    bool has(object_flag flag) const { return (flags & flag) != 0; }
    void set(object_flag flag) { flags |= flag; }
    void clear(object_flag flag) { flags &= static_cast<std::uint16_t>(~flag); }
    bool destructed() const { return has(O_DESTRUCTED); }

    const char* c_name() const { return name; }
    svalue* variables() { return reinterpret_cast<svalue*>(this + 1); }
};

static_assert(sizeof(object) + sizeof(svalue) == 92, "the reports count an object with its first variable");

struct job_objects {
    /// What this_object() answers; null between jobs.
    object* current_object = nullptr;
};
inline job_objects this_job;

/// Frees an object whose last reference has gone. Defined by world/.
void release_object_record(object& ob);

inline object& reference_object(object& ob)
{
    ++ob.ref;
    return ob;
}

inline void release_object(object& ob)
{
    CHECK(ob.ref > 0);
    if (--ob.ref == 0)
        release_object_record(ob);
}

/// Takes over a reference that the caller holds.
inline svalue object_value(object& ob)
{
    return {T_OBJECT, 0, arena_offset(&ob)};
}

/// `ob`, unless it is destructed.
inline object* if_alive(object* ob)
{
    return ob && !ob->destructed() ? ob : nullptr;
}

/// The object at the bottom of the shadow chain that `ob` belongs to.
inline object& shadowed_object(object& ob)
{
    object* bottom = &ob;
    while (bottom->shadow_target)
        bottom = bottom->shadow_target;
    return *bottom;
}

/// Takes `ob` out of its shadow chain and joins its neighbours.
inline void leave_shadow_chain(object& ob)
{
    if (ob.shadow_target)
        ob.shadow_target->shadow_above = ob.shadow_above;
    if (ob.shadow_above)
        ob.shadow_above->shadow_target = ob.shadow_target;
    ob.shadow_target = nullptr;
    ob.shadow_above = nullptr;
}

} // namespace corvane
