// On whose behalf the running code acts: who gets its output, and whose actions it adds to.
#pragma once

#include "interpreter/trace.h"
#include "values/object_record.h"

namespace corvane {

/// On whose behalf the running code acts. reset_interpreter_state() gives it its first value again.
struct acting_users {
    /// What this_player() answers.
    object* command_giver = nullptr;

    /// The user whose typed line is being carried out: what this_interactive() answers.
    object* active_user = nullptr;
};
inline acting_users acting;

/// On whose behalf `ob` acts when nobody has asked it to: itself or what it shadows, if that is living; else null.
inline object* living_behind(object& ob)
{
    object& bottom = shadowed_object(ob);
    return bottom.has(O_ENABLE_COMMANDS) ? &bottom : nullptr;
}

/// Makes `ob` the command giver, and puts its trace flags in force.
inline void make_command_giver(object& ob)
{
    acting.command_giver = &ob;
    tracing.active_bits |= trace_flags_of(&ob);
}

/// Brings the command giver back when the scope ends; nobody, if it was destructed meanwhile.
class command_giver_scope {
public:
    command_giver_scope() = default;
    explicit command_giver_scope(object* giver) { acting.command_giver = giver; }
    command_giver_scope(const command_giver_scope&) = delete;
    command_giver_scope& operator=(const command_giver_scope&) = delete;
    ~command_giver_scope() { acting.command_giver = if_alive(saved_); }

private:
    object* saved_ = acting.command_giver;
};

} // namespace corvane
