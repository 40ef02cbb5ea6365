// What the garbage collector needs of mappings. The collector itself keeps a
// mapping's count and marks its header; these hooks see to all that lies behind.
#pragma once

namespace corvane {

struct mapping;

/// Hands the keys and values to gc_clear_values.
void gc_clear_mapping(mapping& entries);

/// Marks the blocks of the two parts, and counts the keys and values. A key that is a destructed object, or a closure
/// bound to one, is deleted; what it held is counted all the same, and waits for gc_purge_dead_mapping_keys.
void gc_count_mapping(mapping& entries);

/// After the count phase and before the unmarked blocks are freed: releases what the dead keys held.
void gc_purge_dead_mapping_keys();

} // namespace corvane
