// The collector's proof of the heap, in the checked builds (values/check.h).
//
// A collection counts every reference anew, and so could quietly mend a count
// that was too low, which would have freed a value that is still held. Instead
// it keeps each count that it clears, and after its recount a count that was
// below the references found is a fatal error. The same pass looks at what the
// count phase has reached: the order of each sorted part, the chains of each hash
// part, the chains of the shared strings, and the free blocks of the allocator.
//
// Counts that mean something else are left alone: a shared string's 0, which is
// permanent, and an array's stuck count. So are the references that the
// collector makes itself, for the queue of destructed objects and for what takes
// the place of a closure bound to one of them; each is noted as it is made.
#pragma once

#include <cstdint>

namespace corvane {

struct mapping;

// The clear phase: the first count seen at an address is the one kept.
void gc_keep_stored_count(const std::int32_t& count, const char* kind);
void gc_keep_stored_count(const std::int16_t& count, const char* kind);
void gc_keep_shared_string_counts();
/// A count that looked like one, but lies in a copy that the collector only peeked at.
void gc_forget_stored_count(const void* count);

// The count phase.
/// The collector has added one reference of its own to `count`.
void gc_note_own_reference(const void* count);
void gc_note_reached_mapping(mapping& entries);

/// Between the count phase and the freeing: ends the program with a fatal error at the first fault that it finds.
/// Then forgets what the collection has noted.
void validate_heap();

/// Forgets what the collection has noted, as validate_heap does at its end.
void reset_heap_validation();

} // namespace corvane
