/*
 * Puts the state of the world's parts back to what it is at program start. State that is visible
 * here is assigned an empty value, which brings back its member initialisers; the rest is reached
 * through a reset function of its owner. A new part that keeps state between calls needs a line
 * here, or its old pointers would outlive the heap.
 */
#include "world/state_reset.h"

#include "world/call_out_index.h"
#include "world/call_outs.h"
#include "world/commands.h"
#include "world/debug_commands.h"
#include "world/debug_log.h"
#include "world/destruction.h"
#include "world/driver_clock.h"
#include "world/heart_beat.h"
#include "world/living_names.h"
#include "world/load_average.h"
#include "world/loader.h"
#include "world/main_loop.h"
#include "world/master_reload.h"
#include "world/object_list.h"
#include "world/object_names.h"
#include "world/options.h"
#include "world/random.h"
#include "world/resets.h"
#include "world/sentences.h"
#include "world/user_ids.h"
#include "world/wizlist.h"

namespace corvane {

// In no particular order: none of them reads another's state, and none frees anything but the debug log's file.
void reset_world_state()
{
    objects = {};
    destructed_objects = {};
    reset_object_names();
    reset_clone_numbering();
    loading = {};
    reset_master_reload();
    user_ids = {};
    wizards = {};

    heart_beats = {};
    reset_call_outs();
    reset_call_out_index();
    reset_swap_scan();
    reset_driver_clock();
    reset_load_averages();
    reset_random();

    parser = {};
    reset_sentence_records();
    reset_living_names();
    reset_debug_commands();

    // A shutdown still pending from the last game would make start_game() end the program.
    main_loop = {};
    // The port is 7680 again, the swap time 900 seconds, and the macros are gone.
    options = {};
    reset_debug_log();
}

} // namespace corvane
