/*
 * Writes the driver's reports on memory, tables and the swap file as messages.
 * show_driver_status() picks the report by its topic. The figures are read from the counters of
 * other parts at the moment of the call, and nothing is kept here. show_table_lines() serves two
 * reports: the memory report adds the bytes that it returns to its total, while the table report
 * wants its longer output and drops the sum.
 */
#include "world/status_report.h"

#include "compiler/program.h"
#include "interpreter/apply_cache.h"
#include "memory/swap.h"
#include "users/output.h"
#include "values/array.h"
#include "values/mapping.h"
#include "values/reserves.h"
#include "world/call_outs.h"
#include "world/heart_beat.h"
#include "world/living_names.h"
#include "world/object_list.h"
#include "world/object_names.h"
#include "world/sentences.h"

namespace corvane {
namespace {

double ratio(double amount, double count)
{
    // Nothing counted yet gives 0 instead of a division by zero, as for the packet size before the
    // first packet.
    return count == 0 ? 0 : amount / count;
}

std::int32_t reserved_bytes()
{
    std::int32_t bytes = 0;
    // A reserve without a block has been used up and holds no memory, so it adds nothing.
    for (const memory_reserve& reserve : {memory.user_reserve, memory.master_reserve, memory.system_reserve})
        bytes += reserve.block ? reserve.size : 0;
    return bytes;
}

/// Returns the bytes that they count.
long long show_table_lines(bool verbose)
{
    long long bytes = object_name_table_status(verbose);
    // The heart beats show statistics but add no bytes to the sum.
    if (verbose)
        heart_beat_statistics();
    bytes += print_shared_string_status(verbose);
    return bytes + call_out_status(verbose);
}

void show_memory()
{
    const int sentences = sentence_record_count();
    const swap_statistics swapped = current_swap_statistics();
    add_message("Sentences:\t\t\t%8d %8zu\n", sentences, sentences * sizeof(sentence));
    add_message("Objects:\t\t\t%8d %8d\n", objects.count, objects.bytes);
    add_message("Arrays:\t\t\t\t%8d %8d\n", arrays.count, arrays.memory);
    add_message("Mappings:\t\t\t%8d %8d\n", all_mappings.count, sum_mapping_memory());
    // A program that was read back keeps its block in the swap file, so those blocks are
    // subtracted: 10 used and 3 unswapped make 7 swapped. Kilobytes are rounded down, 5000 bytes
    // to 4.
    add_message("Prog blocks:\t\t\t%8d %8d (%d swapped, %d Kbytes)\n", program_counts.program_totals.count,
                program_counts.program_totals.bytes, swapped.used_blocks - swapped.unswapped_blocks,
                (swapped.used_bytes - swapped.unswapped_bytes) / 1024);
    add_message("Memory reserved:\t\t\t %8d\n", reserved_bytes());
    // Called here for its output as much as for its result: its lines belong above the rule and
    // the total.
    const long long table_bytes = show_table_lines(false);
    add_message("\t\t\t\t\t --------\n");
    // The sum begins with the long long, so all the additions are made in that type.
    add_message("Total:\t\t\t\t\t %8lld\n", table_bytes + program_counts.program_totals.bytes + arrays.memory +
                                                objects.bytes + sum_mapping_memory() + reserved_bytes());
}

void show_tables()
{
    // With 300 hits and 100 misses this is 400 calls, and the line below shows 75.00%.
    const std::uint32_t applies = apply_lookups.hits + apply_lookups.misses;
    add_message("Calls to add_message: %u   Packets: %u   Average packet size: %.2f\n\n", outgoing.add_message_calls,
                outgoing.packets_sent, ratio(outgoing.bytes_sent, outgoing.packets_sent));
    add_message("Calls to apply_low: %u Cache hits: %.2f%%\n\n", applies, 100 * ratio(apply_lookups.hits, applies));
    living_name_table_status();
    show_table_lines(true);
}

void show_swap_file()
{
    const swap_statistics file = current_swap_statistics();
    // The field widths make up for the different lengths of the labels, so that each number of
    // bytes ends in column 38. A changed label needs a changed width: 21 characters and 13 make
    // 34, as do 23 and 11.
    add_message("%4d prog blocks swapped,%13d bytes\n"
                "%4d prog blocks unswapped,%11d bytes\n"
                "%4d free prog blocks in swap,%8d bytes\n"
                "Swapfile size:%24d bytes\n"
                "Total reused space:%19u bytes\n",
                file.used_blocks - file.unswapped_blocks, file.used_bytes - file.unswapped_bytes, file.unswapped_blocks,
                file.unswapped_bytes, file.free_blocks, file.free_bytes, file.file_size, file.reused_bytes);
}

} // namespace

bool show_driver_status(std::string_view topic)
{
    if (topic.empty())
        show_memory();
    else if (topic == "tables")
        show_tables();
    else if (topic == "swap")
        show_swap_file();
    else
        return false;
    return true;
}

} // namespace corvane
