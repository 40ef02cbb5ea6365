/*
 * Writes one line of figures for each object in the list, with an estimate of the memory that it
 * takes. The estimate is a fixed amount for the record, whatever its variables reach, and the
 * program where the object is charged for it. Values are walked with a work list instead of
 * recursion, and a table of seen pointers keeps shared or circular arrays and mappings from being
 * counted again. Each object gets a fresh walk, so data shared between two objects appears in the
 * figures of both.
 */
#include "world/object_dump.h"

#include "compiler/program.h"
#include "files/seen_table.h"
#include "host/real_paths.h"
#include "memory/swap.h"
#include "values/array.h"
#include "values/closure_record.h"
#include "values/mapping.h"
#include "values/messages.h"
#include "values/scoped_value.h"
#include "world/object_list.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

constexpr const char* object_dump_name = "OBJ_DUMP";
constexpr long object_record_bytes = sizeof(object) + sizeof(svalue);
constexpr long closure_bytes = 16;

/// Adds up what values hold. Each array and mapping counts once, and nesting takes no stack.
class data_size {
public:
    // Handling a container may queue more of them; the loop ends because seen_ lets each in once.
    // The total and seen_ carry over between calls, so a separate figure needs a new data_size.
    long of(std::span<const svalue> values)
    {
        add(values);
        while (!unvisited_.empty()) {
            const svalue container = unvisited_.back();
            unvisited_.pop_back();
            add_contents(container);
        }
        return bytes_;
    }

private:
    void add(std::span<const svalue> values)
    {
        for (const svalue& value : values) {
            // The slot counts even when its container was seen before. Strings do not go through
            // seen_, so one that is referred to twice adds its text twice.
            bytes_ += sizeof(svalue);
            if (value.type == T_STRING || value.type == T_SYMBOL)
                bytes_ += whole_words(std::strlen(value.c_str()) + 1);
            else if (value.type == T_CLOSURE && has_closure_record(value))
                bytes_ += closure_bytes;
            else if (is_container(value) && !seen_.note_seen_pointer(&value.as<char>()))
                unvisited_.push_back(value);
        }
    }

    void add_contents(const svalue& container)
    {
        if (container.type != T_MAPPING) {
            bytes_ += sizeof(array);
            add(container.as_array().items());
            return;
        }
        bytes_ += sizeof(mapping);
        walk_mapping_entries(container.as_mapping(), [this](const svalue& key, std::span<svalue> values) {
            add({&key, 1});
            add(values);
        });
    }

    // Rounds up to a multiple of 4: "torch" with its terminator is 6 bytes and counts as 8.
    static std::size_t whole_words(std::size_t bytes) { return (bytes + 3) / 4 * 4; }

    static bool is_container(const svalue& value)
    {
        // An empty array is not queued, so it adds its slot but no array header.
        const bool is_array = value.type == T_ARRAY || value.type == T_QUOTED_ARRAY;
        return value.type == T_MAPPING || (is_array && value.as_array().size > 0);
    }

    long bytes_ = 0;
    seen_table seen_;
    std::vector<svalue> unvisited_;
};

long size_of(object& ob)
{
    const program& prog = ob.has(O_SWAPPED) ? peek_at_swapped_program(ob) : *ob.program;
    // A program shared by clones is charged to the object that is no clone, or to a clone that
    // holds the last reference.
    const bool owns_program = prog.ref == 1 || !ob.has(O_CLONE);
    return object_record_bytes + data_size{}.of({ob.variables(), prog.num_vars}) + (owns_program ? prog.total_size : 0);
}

} // namespace

void write_object_dump()
{
    // The "e" closes the file in any program that this process executes.
    std::FILE* file = stays_beneath_current_directory(object_dump_name) ? std::fopen(object_dump_name, "we") : nullptr;
    if (!file)
        return;
    const scope_exit close_file{[file] { std::fclose(file); }};
    add_message("Dumping to OBJ_DUMP ...");
    for (object* ob = objects.list; ob; ob = ob->next_all) {
        // The SWAPPED mark goes by swap_num, whereas size_of goes by the O_SWAPPED flag.
        std::fprintf(file, "%-20s %5ld ref %2d %s %s (0) %s\n", ob->c_name(), size_of(*ob), ob->ref,
                     ob->has(O_HEART_BEAT) ? "HB" : "  ", ob->container ? ob->container->c_name() : "--",
                     ob->swap_num != -1 ? "SWAPPED" : "");
    }
    add_message("done.\n");
}

} // namespace corvane
