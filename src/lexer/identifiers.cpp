/*
 * Keeps one entry for each name in a hash table with chains, holding what the name means to the
 * language and to the current file. Looking a name up through find_or_add_identifier() also puts
 * its entry on the list of entries in use. Forgetting a file walks that list alone, clears the
 * file's meanings, and removes entries that have no lasting one.
 */
#include "lexer/identifiers.h"

#include "values/gc_services.h"
#include "values/runtime_error.h"

#include <memory>
#include <new>

namespace corvane {
namespace {

/// Enough for a file that fills the memory with nothing but names.
constexpr std::size_t chain_count = 65536;

struct name_table {
    ptr32<identifier_entry> identifier_table[chain_count]{};

    /// The entries that may have changed since the last file was forgotten.
    ptr32<identifier_entry> entries_in_use;
};
name_table identifiers;

struct reserved_word {
    std::string_view name;
    token_kind kind;
};

constexpr reserved_word reserved_words[] = {
    {"break", TOKEN_BREAK},
    {"case", TOKEN_CASE},
    {"catch", TOKEN_CATCH},
    {"closure", TOKEN_CLOSURE_TYPE},
    {"continue", TOKEN_CONTINUE},
    {"default", TOKEN_DEFAULT},
    {"do", TOKEN_DO},
    {"else", TOKEN_ELSE},
    {"float", TOKEN_FLOAT_TYPE},
    {"for", TOKEN_FOR},
    {"if", TOKEN_IF},
    {"inherit", TOKEN_INHERIT},
    {"int", TOKEN_INT},
    {"mapping", TOKEN_MAPPING},
    {"mixed", TOKEN_MIXED},
    {"nomask", TOKEN_NOMASK},
    {"object", TOKEN_OBJECT},
    {"parse_command", TOKEN_PARSE_COMMAND},
    {"private", TOKEN_PRIVATE},
    {"protected", TOKEN_PROTECTED},
    {"public", TOKEN_PUBLIC},
    {"return", TOKEN_RETURN},
    {"sscanf", TOKEN_SSCANF},
    {"static", TOKEN_STATIC},
    {"status", TOKEN_STATUS},
    {"string", TOKEN_STRING_TYPE},
    {"switch", TOKEN_SWITCH},
    {"symbol", TOKEN_SYMBOL_TYPE},
    {"varargs", TOKEN_VARARGS},
    {"virtual", TOKEN_VIRTUAL},
    {"void", TOKEN_VOID},
    {"while", TOKEN_WHILE},
};

/// Every character counts, since generated names tend to differ only at their ends.
ptr32<identifier_entry>& chain_of(std::string_view name)
{
    return identifiers.identifier_table[std::hash<std::string_view>{}(name) % chain_count];
}

/// The link that leads to the entry of `name`, or the null link at the end of its chain.
ptr32<identifier_entry>& link_to(std::string_view name)
{
    // The link itself is returned, not the entry, so that remove_identifier() can assign to it and
    // unhook an entry in the middle of a chain as easily as the first.
    ptr32<identifier_entry>* link = &chain_of(name);
    while (*link && (*link)->name.view() != name)
        link = &(*link)->next_in_chain;
    return *link;
}

/// It goes to the front of its chain, because the newest entries are the first to be removed again.
identifier_entry* add_identifier(std::string_view name)
{
    // Owns the string until the entry takes it over, so it is released if there is no room for the
    // block.
    owned_string shared{share_string(name)};
    void* const block = shared.get() ? allocate_block(sizeof(identifier_entry)) : nullptr;
    if (!block)
        return nullptr;
    auto* const entry = new (block) identifier_entry{shared.take()};
    entry->next_in_chain = std::exchange(chain_of(name), entry);
    return entry;
}

void remove_identifier(identifier_entry& entry)
{
    // Unhooking comes first, because it finds the link by the name, which the next line gives up.
    link_to(entry.name.view()) = entry.next_in_chain;
    release_shared_string(entry.name);
    free_block(&entry);
}

bool has_lasting_meaning(const identifier_entry& entry)
{
    // An entry with any of these meanings outlives the file that used it. A new kind of lasting
    // meaning has to be added here, or forget_file_identifiers() would remove its entries.
    return entry.reserved != TOKEN_END || entry.efun != OP_NONE || entry.simul_efun != identifier_entry::none ||
           entry.predefined_as;
}

identifier_entry& builtin_identifier(std::string_view name)
{
    identifier_entry* const entry = find_or_add_identifier(name);
    if (!entry)
        fatal_error("Out of memory\n");
    return *entry;
}

} // namespace

// Returns null when memory is short. The caller may give the entry meanings of the current file,
// since it is now sure to be on the list that is cleared afterwards.
identifier_entry* find_or_add_identifier(std::string_view name)
{
    identifier_entry* entry = link_to(name);
    if (!entry)
        entry = add_identifier(name);
    // The flag keeps an entry from being listed twice, which would spoil the links of the list.
    if (entry && !entry->in_use) {
        entry->in_use = true;
        entry->next_in_use = std::exchange(identifiers.entries_in_use, entry);
    }
    return entry;
}

const identifier_entry* find_identifier(std::string_view name)
{
    // Neither adds the name nor marks it as in use, so the entry is handed out as const.
    return link_to(name);
}

void set_file_macro(identifier_entry& entry, macro* definition)
{
    // A predefined macro is shared with `predefined_as` and must survive being redefined by a
    // file; only a file's own macro is freed. `definition` must not be the file macro already set,
    // as that would be freed first.
    if (entry.defined_as && entry.defined_as.get() != entry.predefined_as.get())
        free_block(entry.defined_as);
    entry.defined_as = definition;
}

void forget_file_identifiers()
{
    while (identifier_entry* const entry = identifiers.entries_in_use) {
        // Taken off the list before anything else, since the entry may be freed below.
        identifiers.entries_in_use = entry->next_in_use;
        entry->in_use = false;
        entry->function = entry->variable = entry->local = identifier_entry::none;
        // Brings back the predefined macro if a file has replaced it, and frees the file's own.
        // This has to precede the removal, after which nothing would lead to that macro.
        set_file_macro(*entry, entry->predefined_as);
        if (!has_lasting_meaning(*entry))
            remove_identifier(*entry);
    }
}

void add_builtin_identifiers()
{
    // The built-in names are put on the list of entries in use as well. The next
    // forget_file_identifiers() takes them off it and keeps them, because by then they have a
    // lasting meaning.
    for (int code = 0; code < instruction_count; ++code) {
        if (instruction_table[code].is_efun)
            builtin_identifier(instruction_table[code].name).efun = static_cast<instruction>(code);
    }
    for (const reserved_word& word : reserved_words)
        builtin_identifier(word.name).reserved = word.kind;
}

void identifiers_gc_count_refs()
{
    // Goes through the whole table and not the list in use, which lacks the lasting entries that
    // no file has looked up since it was cleared.
    for (const identifier_entry* entry : identifiers.identifier_table) {
        for (; entry; entry = entry->next_in_chain) {
            gc_mark_block(entry);
            gc_count_string(entry->name);
            if (entry->predefined_as)
                gc_mark_block(entry->predefined_as);
        }
    }
}

void reset_identifiers()
{
    // Made again where it lies: the table is too big for a temporary.
    std::destroy_at(&identifiers);
    std::construct_at(&identifiers);
}

} // namespace corvane
