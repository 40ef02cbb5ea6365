/*
 * Numbers the functions of the simul_efun object and keeps the table, cache and program reference
 * that go with them. load_simul_efun_table retires the present numbers, asks the master for the
 * object, and enters that object's functions one by one; a name and argument count seen before
 * gets its old number back. Entries are never removed, only marked retired. The rest answers
 * questions about the registry, drops the cached object when it goes, and reports the held
 * references to the garbage collector.
 */
#include "compiler/simul_efuns.h"

#include "compiler/compile_errors.h"
#include "compiler/compile_services.h"
#include "lexer/character_classes.h"
#include "lexer/identifiers.h"
#include "values/array.h"
#include "values/gc_services.h"
#include "values/object_record.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace corvane {
namespace {

// Entries are added one at a time and never removed, so the block has to grow exactly when the
// count is a multiple of this: at 0, 13, 26 and so on.
constexpr std::size_t table_growth = 13;

void forget_cached_functions()
{
    simul_efuns.simul_efun_object = nullptr;
    std::fill(std::begin(simul_efuns.simul_efun_cache), std::end(simul_efuns.simul_efun_cache), function_location{});
}

void retire_all_numbers()
{
    forget_cached_functions();
    for (simul_efun_entry& entry : simul_efuns.simul_efun_table) {
        if (!std::exchange(entry.retired, true))
            find_or_add_identifier(entry.name.view())->simul_efun = identifier_entry::none;
    }
    if (simul_efuns.simul_efun_program)
        free_prog(*std::exchange(simul_efuns.simul_efun_program, nullptr), true);
    release_value(take_value(simul_efuns.file_list));
}

void append_entry(shared_string name, std::uint8_t argument_count)
{
    const std::size_t count = simul_efuns.simul_efun_table.size();
    void* block = simul_efuns.simul_efun_table.data();
    if (count % table_growth == 0) {
        const std::size_t bytes = (count + table_growth) * sizeof(simul_efun_entry);
        block = block ? reallocate_block(block, bytes) : allocate_block(bytes);
        if (!block)
            raise_out_of_memory();
    }
    // The span is set at once because a reallocation may have moved the entries. The new entry
    // counts as retired until enter_function fills it in.
    simul_efuns.simul_efun_table = {static_cast<simul_efun_entry*>(block), count + 1};
    simul_efuns.simul_efun_table.back() = {reference_shared_string(name), 0, TYPE_UNKNOWN, argument_count, true};
}

/// The number that this name with this count has had before, or a new one.
int number_for(shared_string name, std::uint8_t argument_count)
{
    int number = 0;
    // Retired entries are searched as well; that is how a function that comes back after a reload
    // regains its number.
    for (const simul_efun_entry& entry : simul_efuns.simul_efun_table) {
        if (entry.name == name && entry.argument_count == argument_count)
            return number;
        ++number;
    }
    append_entry(name, argument_count);
    return number;
}

void enter_function(program& prog, int index)
{
    const function_word flags = prog.functions()[index] & ~code_offset_mask;
    const function_location location = locate_function(prog, index);
    const function_header header = location.header;
    if ((flags & (FUNC_STATIC | FUNC_PRIVATE)) != 0 || header.is_undefined())
        return;

    // Looked up before a number is given, so running out of memory here leaves the table as it
    // was.
    identifier_entry* const identifier = find_or_add_identifier(header.name().view());
    if (!identifier)
        raise_out_of_memory();
    // A varargs function is filed under 255 whatever its declared count, so changing its
    // parameters does not change its number.
    const int count = (flags & FUNC_VARARGS) != 0 ? simul_efun_entry::any_arguments : header.argument_count();
    const int number = number_for(header.name(), count);

    identifier->simul_efun = number;
    simul_efun_entry& entry = simul_efuns.simul_efun_table[number];
    entry.flags = flags;
    entry.return_type = header.return_type();
    entry.retired = false;
    // Numbers 0 to 255 have a place in the cache; 256 and above do not.
    if (number < direct_simul_efun_count)
        simul_efuns.simul_efun_cache[number] = location;
}

/// Takes the file names out of the master's answer. False when it names none.
bool keep_file_names(const svalue* answer)
{
    if (answer && answer->type == T_ARRAY) {
        // After the copy the first element is read from the registry's own array, so the name no
        // longer depends on the master's answer. An empty array names no file.
        simul_efuns.file_list = copy_value(*answer);
        answer = simul_efuns.file_list.as_array().size > 0 ? &simul_efuns.file_list.as_array()[0] : nullptr;
    }
    if (!answer || answer->type != T_STRING)
        return false;

    std::string_view name = answer->text();
    take_while(name, [](char c) { return c == '/'; });
    // The new string is made before the old one is replaced; `former` then releases the old one at
    // the end of the scope.
    const owned_string former{std::exchange(simul_efuns.file_name, share_string_or_raise(name))};
    return true;
}

/// Only start-up ends over a file that is not loaded: later on, an edit that does not compile must not end the game.
object* ask_master_for_object()
{
    // Cleared even if this attempt fails, so only the first one can end the driver.
    const bool is_starting = std::exchange(simul_efuns.is_first_load, false);
    const svalue* const answer = ask_master_for_simul_efun_files();

    // The master may have used a simul_efun, and so have loaded a table in the meantime.
    retire_all_numbers();
    if (!keep_file_names(answer)) {
        std::fputs("No simul_efun\n", stderr);
        return nullptr;
    }
    object* const ob = find_loaded_object(simul_efuns.file_name.view());
    if (!ob) {
        std::fprintf(stderr, "The simul_efun file %s was not loaded.\n", simul_efuns.file_name.c_str());
        std::fputs("The function get_simul_efun in master.c must load it.\n", stderr);
        if (is_starting)
            std::exit(EXIT_FAILURE);
    }
    return ob;
}

} // namespace

object* load_simul_efun_table()
{
    // The new object is compiled without simul_efuns, like the first.
    retire_all_numbers();
    object* const ob = ask_master_for_object();
    if (!ob)
        return nullptr;

    program& prog = *ob->program;
    reference_prog(prog, "get_simul_efun");
    simul_efuns.simul_efun_program = &prog;
    // The program stays referenced even so, until the next retire_all_numbers.
    if (prog.visible_functions().empty())
        return nullptr;

    // Numbers are given in the order of the source, and the cache is never filled without the object.
    std::vector<int> indices(prog.visible_functions().begin(), prog.visible_functions().end());
    std::sort(indices.begin(), indices.end());
    simul_efuns.simul_efun_object = ob;
    for (const int index : indices)
        enter_function(prog, index);
    return ob;
}

void forget_simul_efun_object(const object& ob)
{
    if (&ob == simul_efuns.simul_efun_object)
        forget_cached_functions();
}

shared_string simul_efun_file_name()
{
    return simul_efuns.file_name;
}

std::span<svalue> simul_efun_fallback_files()
{
    if (simul_efuns.file_list.is_zero() || simul_efuns.file_list.as_array().size == 0)
        return {};
    // The first element is the one that went into file_name, so three names give the last two.
    return simul_efuns.file_list.as_array().items().subspan(1);
}

bool may_bypass_simul_efun(const identifier_entry& name)
{
    if (name.simul_efun == identifier_entry::none ||
        (simul_efuns.simul_efun_table[name.simul_efun].flags & FUNC_NOMASK) == 0)
        return true;
    // A positive answer allows it and 0 refuses it without an error here; a negative answer, or
    // none at all, becomes a compile error.
    if (const std::optional<int> answer = ask_master_for_bypass(name.name); answer && *answer >= 0)
        return *answer > 0;
    compile_error_formatted("Privilege violation: nomask simul_efun %s", name.name.c_str());
    return false;
}

void simul_efun_gc_clear_refs()
{
    gc_clear_values({&simul_efuns.file_list, 1});
    if (simul_efuns.simul_efun_program)
        gc_clear_program(*simul_efuns.simul_efun_program);
}

void simul_efun_gc_count_refs()
{
    gc_count_string(simul_efuns.file_name);
    gc_count_values({&simul_efuns.file_list, 1});
    if (simul_efuns.simul_efun_program)
        gc_count_program(*simul_efuns.simul_efun_program);
    // The table is a heap block of its own, so it is marked apart from the names its entries hold.
    if (!simul_efuns.simul_efun_table.empty())
        gc_mark_block(simul_efuns.simul_efun_table.data());
    for (const simul_efun_entry& entry : simul_efuns.simul_efun_table)
        gc_count_string(entry.name);
}

} // namespace corvane
