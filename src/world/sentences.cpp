#include "world/sentences.h"

#include "values/gc_services.h"

#include <new>

namespace corvane {
namespace {

sentence* sentence_pool = nullptr;
int record_count = 0;

template <typename Predicate>
void remove_sentences_if(object& holder, Predicate is_lost)
{
    ptr32<sentence>* link = &holder.sentences;
    while (sentence* const action = *link) {
        if (action->kind != SENT_MARKER && is_lost(*action->definer)) {
            *link = action->next;
            free_sentence_record(*action);
        } else {
            link = &action->next;
        }
    }
}

} // namespace

int sentence_record_count()
{
    return record_count;
}

sentence& take_sentence_record()
{
    if (sentence_pool)
        return *new (std::exchange(sentence_pool, sentence_pool->next)) sentence;

    void* const block = allocate_block_or_raise(sizeof(sentence));
    ++record_count;
    return *new (block) sentence;
}

void free_sentence_record(sentence& record)
{
    if (record.function)
        release_shared_string(record.function);
    if (record.verb)
        release_shared_string(record.verb);
    record.next = std::exchange(sentence_pool, &record);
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
    while (sentence_pool) {
        free_block(std::exchange(sentence_pool, sentence_pool->next));
        --record_count;
    }
}

void gc_mark_sentences(const object& holder)
{
    for (const sentence* action = holder.sentences; action; action = action->next) {
        gc_count_string(action->verb);
        gc_count_string(action->function);
        gc_mark_block(action);
    }
}

} // namespace corvane
