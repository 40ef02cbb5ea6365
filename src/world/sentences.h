// Actions. Each is a sentence, chained on the object that may use it, newest
// first. A sentence does not count a reference to the object that defined it: it
// is removed when the two part (movement.h), and so before that object can die.
//
// While an action runs, the parser keeps its place in the chain with a marker.
// A marker belongs to the parser that placed it; everyone else steps over it.
#pragma once

#include "values/object_record.h"

namespace corvane {

/// The numbers show in query_actions().
enum sentence_kind : std::uint8_t {
    SENT_VERB,    ///< the verb is the first word of the line
    SENT_PREFIX,  ///< the line begins with the verb
    SENT_XVERB,   ///< likewise, and the argument begins right behind the verb
    SENT_NO_VERB, ///< waits for add_verb() or add_xverb()
    SENT_MARKER,
};

struct sentence {
    shared_string verb;     ///< one reference, or none
    ptr32<object> definer;  ///< null in a marker
    shared_string function; ///< one reference; none in a marker
    ptr32<sentence> next;
    std::int16_t flag = 0; ///< as given to add_action(); without a verb: 1 once that has been complained about
    sentence_kind kind = SENT_MARKER;
};

static_assert(sizeof(sentence) == 20);

/// The records that the allocator has handed out, whether in use or in the pool.
int sentence_record_count();

/// A blank marker, from the pool if possible. Raises when memory is short.
[[nodiscard]] sentence& take_sentence_record();

/// Releases the strings of a sentence that is in no chain, and returns it to the pool.
void free_sentence_record(sentence& record);

/// `action`, or the first sentence behind it that is no marker; null when there is none.
sentence* skip_markers(sentence* action);

/// Removes the actions that `definer` gave to `holder`.
void remove_object_sentences(const object& definer, object& holder);

/// Removes the actions that `holder` got from its container and from the others in there.
void remove_environment_sentences(object& holder);

void remove_all_sentences(object& holder);

/// Gives the pooled records back to the allocator, so that a collection need not know of them.
void release_sentence_pool();

/// The count phase of a collection, for the actions of `holder`.
void gc_mark_sentences(const object& holder);

/// Forgets the pool and the count, as at program start; the heap's own reset takes the records.
void reset_sentence_records();

} // namespace corvane
