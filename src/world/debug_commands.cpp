/*
 * Answers the driver's built-in commands by comparing the line with fixed words. run_debug_command
 * decides who may use them and passes the line to run_wizard_command, which tries the exact words
 * first and then the status prefix. The listing of new small blocks works in two steps, a walk
 * that fills inspection.new_blocks and a loop that prints them.
 */
#include "world/debug_commands.h"

#include "interpreter/command_giver.h"
#include "interpreter/master.h"
#include "values/block_marks.h"
#include "values/memory_statistics.h"
#include "values/messages.h"
#include "values/value_stack.h"
#include "world/commands.h"
#include "world/object_dump.h"
#include "world/status_report.h"

#include <cstring>
#include <string>
#include <vector>

namespace corvane {
namespace {

struct new_block {
    std::int32_t address;
    std::size_t bytes;
    std::string text;
};

/// What the wizards' commands for looking into memory keep.
struct memory_inspection {
    /// Noted during the walk and told after it, since telling may allocate.
    std::vector<new_block> new_blocks;

    bool debug_malloc = false;
};
memory_inspection inspection;

void note_new_block(const void* payload, std::size_t block_bytes)
{
    const auto* const text = static_cast<const char*>(payload);
    // The payload need not hold a terminated string, so strnlen stops at its end. The text is
    // copied, and the later printing does not read the block again.
    inspection.new_blocks.push_back({arena_offset(payload), block_bytes, {text, strnlen(text, payload_size(payload))}});
}

// The master decides through query_player_level; no answer counts as a refusal.
bool may_inspect_memory()
{
    push_unowned_string("inspect memory");
    const svalue* const answer = apply_master_ob("query_player_level", 1);
    return answer && answer->is_true();
}

void show_new_small_blocks()
{
    // With the marks overwritten there is nothing to compare against, so this call walks the
    // blocks without reporting any and asks the user to repeat the command.
    if (std::exchange(block_marks.small_marks_overwritten, false)) {
        add_message_text("No previous call. please redo.\n");
        walk_marked_small_blocks([](const void*, std::size_t) {});
        return;
    }
    walk_marked_small_blocks(note_new_block);
    // Taking the list out leaves it empty for the next walk, even if sending a message raises an
    // error.
    for (const new_block& block : std::exchange(inspection.new_blocks, {}))
        add_message("adress: 0x%x size: 0x%zx '%s'\n", block.address, block.bytes, block.text.c_str());
}

bool run_status_command(std::string_view line)
{
    constexpr std::string_view verb = "status";
    if (!line.starts_with(verb))
        return false;
    // The space is optional: "status tables" and "statustables" both pass on "tables".
    line.remove_prefix(verb.size());
    if (line.starts_with(' '))
        line.remove_prefix(1);
    return show_driver_status(line);
}

bool run_wizard_command(std::string_view line)
{
    if (line == "dumpallobj") {
        write_object_dump();
    } else if (line == "showsmallnewmalloced") {
        // A refusal prints nothing, yet the line still counts as taken and reaches no action.
        if (may_inspect_memory())
            show_new_small_blocks();
    } else if (line == "debugmalloc") {
        inspection.debug_malloc = !inspection.debug_malloc;
        add_message_text(inspection.debug_malloc ? "On.\n" : "Off.\n");
    } else {
        return run_status_command(line);
    }
    return true;
}

} // namespace

bool run_debug_command(std::string_view line)
{
    if (line == "malloc") {
        print_memory_statistics();
        return true;
    }
    // Someone who may not use these commands gets false, so the line goes on to the actions like
    // any other.
    return (!parser.wizard_flag_in_use || acting.command_giver->has(O_IS_WIZARD)) && run_wizard_command(line);
}

void reset_debug_commands()
{
    inspection = {};
}

} // namespace corvane
