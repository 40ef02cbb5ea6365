/*
 * Keeps the records of actions and removes actions from the objects that may use them. A record
 * comes from the pool or the allocator through take_sentence_record(), and goes back to the pool
 * through free_sentence_record(). The removing functions differ only in the test that they hand to
 * remove_sentences_if(), which does the unlinking.
 */
#include "world/sentences.h"

#include "values/gc_services.h"

#include <new>

namespace corvane {
namespace {

/// The records that wait to be used again, linked through next, and how many the allocator has handed out.
struct sentence_records {
    sentence* pool = nullptr;
    int record_count = 0;
};
sentence_records sentences;

// Walks by the address of the link instead of the sentence, so the first sentence needs no case of
// its own. After a removal the link already leads to the next candidate and stays where it is.
template <typename Predicate>
void remove_sentences_if(object& holder, Predicate is_lost)
{
    ptr32<sentence>* link = &holder.sentences;
    while (sentence* const action = *link) {
        // The kind is tested first, because a marker has no definer to dereference.
        if (action->kind != SENT_MARKER && is_lost(*action->definer)) {
            *link = action->next;
            // The chain must be closed before this, as freeing overwrites the record's next with
            // the pool's.
            free_sentence_record(*action);
        } else {
            link = &action->next;
        }
    }
}

} // namespace

int sentence_record_count()
{
    return sentences.record_count;
}

sentence& take_sentence_record()
{
    // The pool's head moves on before the new sentence is built over the old one and wipes its
    // next. The count stays, since it includes pooled records.
    if (sentences.pool)
        return *new (std::exchange(sentences.pool, sentences.pool->next)) sentence;

    void* const block = allocate_block_or_raise(sizeof(sentence));
    ++sentences.record_count;
    return *new (block) sentence;
}

void free_sentence_record(sentence& record)
{
    if (record.function)
        release_shared_string(record.function);
    if (record.verb)
        release_shared_string(record.verb);
    record.next = std::exchange(sentences.pool, &record);
}

sentence* skip_markers(sentence* action)
{
    while (action && action->kind == SENT_MARKER)
        action = action->next;
    return action;
}

void remove_object_sentences(const object& definer, object& holder)
{
    remove_sentences_if(holder, [&](const object& ob) { return &ob == &definer; });
}

void remove_environment_sentences(object& holder)
{
    // The container is read as it is now, so this must run before the holder moves. Actions that
    // come from the holder itself or from what it carries stay.
    const object* const container = holder.container;
    remove_sentences_if(holder, [&](const object& definer) {
        return &definer == container || (definer.container == container && &definer != &holder);
    });
}

void remove_all_sentences(object& holder)
{
    remove_sentences_if(holder, [](const object&) { return true; });
}

void release_sentence_pool()
{
    // Afterwards the count covers just the records in use.
    while (sentences.pool) {
        free_block(std::exchange(sentences.pool, sentences.pool->next));
        --sentences.record_count;
    }
}

void gc_mark_sentences(const object& holder)
{
    for (const sentence* action = holder.sentences; action; action = action->next) {
        // The definer is not counted, because a sentence holds no reference to it.
        gc_count_string(action->verb);
        gc_count_string(action->function);
        gc_mark_block(action);
    }
}

void reset_sentence_records()
{
    sentences = {};
}

} // namespace corvane
