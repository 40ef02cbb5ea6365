/*
 * Runs a collection from start to end: a master is made sure of, the counts are worked out anew,
 * and the reserves are refilled. In between, collect() drops temporaries, clears the counts,
 * counts again from the roots and frees what stayed unmarked. The phases share the counts and the
 * block marks, so their order is fixed. A root that the count phase left out would have its blocks
 * freed while it still points to them.
 */
#include "memory/garbage_collector.h"

#include "compiler/simul_efuns.h"
#include "interpreter/apply_cache.h"
#include "interpreter/eval_cost.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/master.h"
#include "lexer/lexer.h"
#include "memory/gc_tracing.h"
#include "memory/heap_validation.h"
#include "users/interactive.h"
#include "users/notify_fail.h"
#include "values/alist.h"
#include "values/block_marks.h"
#include "values/check.h"
#include "values/mapping.h"
#include "values/messages.h"
#include "values/raw_writers.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"
#include "world/call_outs.h"
#include "world/main_loop.h"
#include "world/object_list.h"
#include "world/object_names.h"
#include "world/sentences.h"
#include "world/wizlist.h"

namespace corvane {
namespace {

constexpr int debug_level_for_phases = 4;
constexpr int debug_level_for_objects = 5;

void log_phase(const char* text)
{
    if (debugging.level >= debug_level_for_phases)
        write_debug_log("%s\n", text);
}

void make_sure_of_master()
{
    const scoped_value privilege{memory.privilege, memory_privilege::master};
    reset_eval_cost();
    memory.exhausted = false;
    // The count phase dereferences the_master.ob, so a collection without a master has to end
    // here.
    assert_master_ob_loaded();
    if (!the_master.ob)
        fatal_error("No master object\n");
}

/// Whatever is dead already, or only kept for speed, goes first and need not be traced.
void drop_temporaries()
{
    finish_destructed_objects();
    release_sentence_pool();
    merge_dirty_hash_parts(all_mappings.dirty_count);
    clear_interpreter_statics();
    drop_destructed_call_outs();
    clear_all_notify_fail();
}

void clear_all_counts()
{
    // The count phase takes a marked block for one it has visited, so marks of an earlier
    // collection must be gone.
    gc_clear_block_marks();
    log_phase("start of garbage_collection");
    for (object* ob = objects.list; ob; ob = ob->next_all) {
        if (debugging.level >= debug_level_for_objects)
            write_debug_log("clearing refs for object '%s'\n", ob->c_name());
        gc_clear_live_object(*ob);
    }
    log_phase("ref counts referenced by obj_list cleared");

    users_gc_clear_refs();
    if constexpr (checked_build)
        gc_keep_shared_string_counts();
    // String counts are zeroed here for the whole table, which is why clear_value() passes strings
    // by.
    gc_zero_shared_string_counts();
    clear_array_totals();
    clear_mapping_totals();
    clear_wizlist_refs();
    clear_call_out_refs();
    simul_efun_gc_clear_refs();
    // This has an effect only on a destructed master; a live one was cleared with the object list.
    gc_clear_object(the_master.ob);
}

void count_all_references()
{
    // The list's own reference is not counted here, because gc_clear_live_object() has already set
    // it as 1.
    for (object* ob = objects.list; ob; ob = ob->next_all)
        gc_count_live_object(*ob);
    log_phase("obj_list evaluated");

    users_gc_count_refs();
    count_wizlist_refs();
    count_call_out_refs();
    // A master that has just destructed itself stays in office until the next question to it.
    if (!gc_count_object(the_master.ob))
        reference_object(*the_master.ob);
    alist_gc_count_refs();
    lexer_gc_count_refs();
    simul_efun_gc_count_refs();
    // The tables and the reserves need marks as well, or gc_free_unmarked_blocks() would take them
    // for garbage.
    gc_mark_shared_string_table();
    gc_mark_object_name_table();
    apply_cache_gc_count_refs();
    gc_mark_memory_reserves();
}

void gc_free_unreferenced_string(shared_string string)
{
    if (gc_is_marked(string.block()))
        return;
    write_format(block_marks.gcollect_outfd, "'%s' was left unreferenced in the shared string table, freeing now.\n",
                 {string.c_str()});
    free_shared_string(string);
}

void free_what_nothing_reaches()
{
    // The strings are judged by their marks, so they come before the sweep. The dead values are
    // marked, so the sweep would not free them; they are released first.
    for_each_shared_string(gc_free_unreferenced_string);
    gc_release_dead_values();
    gc_purge_dead_mapping_keys();
    gc_free_unmarked_blocks();
}

void collect()
{
    const scoped_value privilege{memory.privilege, memory_privilege::system};
    drop_temporaries();
    clear_all_counts();
    count_all_references();
    // The check needs the new counts and the old blocks together, so it stands between counting
    // and freeing.
    if constexpr (checked_build)
        validate_heap();
    free_what_nothing_reaches();
}

/// When the collection has not freed enough, the master gets one chance to make room.
void restore_reserves()
{
    refill_memory_reserves();
    // Without a system reserve the master is not asked. The second refill picks up whatever
    // quota_demon has made free.
    if (!memory.user_reserve.block && memory.system_reserve.block) {
        const scoped_value privilege{memory.privilege, memory_privilege::master};
        reset_eval_cost();
        apply_master_ob("quota_demon", 0);
    }
    refill_memory_reserves();
}

} // namespace

void garbage_collection()
{
    make_sure_of_master();
    collect();
    restore_reserves();
}

} // namespace corvane
