/*
 * Keeps each link at the victim and, for a connected snooper, at the watcher too. Whether the
 * watcher points back tells the two kinds apart, and so decides if a reference is to be released
 * and how a copy is delivered.
 */
#include "users/snoop.h"

#include "interpreter/command_giver.h"
#include "interpreter/trace.h"
#include "values/messages.h"
#include "world/telling.h"

namespace corvane {

interactive* snooping_user(const interactive& victim)
{
    interactive* watcher = connection_of(victim.snooper);
    return watcher && watcher->snooping == &victim ? watcher : nullptr;
}

bool start_snooping(object& snooper, interactive& victim)
{
    interactive* const watcher = snooper.interactive;
    // If B already snoops A and A asks for B, the walk goes from B to A and stops there. Snooping
    // oneself matches at the first step.
    for (const interactive* link = &victim; link; link = link->snooping) {
        if (link == watcher)
            return false;
    }

    // Old links on both sides go first, as start_snooping overwrites the two fields without
    // looking at them.
    remove_snooper(victim);
    if (watcher) {
        stop_snooping(*watcher);
        watcher->snooping = &victim;
    } else {
        reference_object(snooper);
    }
    victim.snooper = &snooper;
    return true;
}

void stop_snooping(interactive& snooper)
{
    if (snooper.snooping)
        remove_snooper(*snooper.snooping);
}

void remove_snooper(interactive& victim)
{
    if (interactive* watcher = snooping_user(victim))
        watcher->snooping = nullptr;
    else if (victim.snooper)
        release_object(*victim.snooper);
    victim.snooper = nullptr;
}

void send_to_snooper(interactive& victim, std::string_view text)
{
    object& snooper = *victim.snooper;
    if (snooper.destructed())
        return;
    const command_giver_scope restored;
    if (snooping_user(victim)) {
        acting.command_giver = &snooper;
        add_message_text(text);
    } else {
        tracing.active_bits |= victim.trace_flags;
        send_catch_tell(snooper, text);
    }
}

} // namespace corvane
