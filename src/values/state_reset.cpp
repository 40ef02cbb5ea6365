#include "values/state_reset.h"

#include "values/alist.h"
#include "values/allocator.h"
#include "values/array.h"
#include "values/block_marks.h"
#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/lvalue.h"
#include "values/main_loop_jobs.h"
#include "values/mapping.h"
#include "values/mapping_parts.h"
#include "values/messages.h"
#include "values/object_record.h"
#include "values/reserves.h"
#include "values/shared_strings.h"
#include "values/small_blocks.h"
#include "values/value_stack.h"
#include "values/wizlist_entry.h"

namespace corvane {

void reset_values_state()
{
    // Nothing is freed, so the order does not matter. The arena keeps its mapping (see arena.cpp); the heap inside it
    // starts again from nothing, and the reserves are allocated again by whoever starts the game.
    allocator = {};
    reset_heap_range();
    large_blocks = {};
    reset_small_blocks();
    block_marks = {};
    memory = {};

    value_stack_top = {};
    reset_release_queue();
    reset_plain_lvalue();
    reset_alist_placement();
    shared_strings = {};
    arrays = {};
    all_mappings = {};
    main_loop_jobs = {};
    this_job = {};
    debugging = {};

    // Records in the heap point at these statics, which keep their addresses.
    default_wizlist_entry = {};
    empty_array = empty_array_contents;
    empty_sorted_part = {};
}

} // namespace corvane
