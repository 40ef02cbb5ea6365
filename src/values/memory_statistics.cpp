/*
 * Prints a table of how the heap's storage is divided, closing with the sums that tie its lettered
 * rows together. The figures are copied into locals first, and the rows are then formatted from
 * those copies.
 */
#include "values/memory_statistics.h"

#include "values/heap_range.h"
#include "values/large_blocks.h"
#include "values/messages.h"
#include "values/small_blocks.h"

namespace corvane {
namespace {

void print_row(const char* title, block_tally tally, const char* ending)
{
    // The ending brings the row's letter, by which the closing text refers to it, and its line
    // breaks.
    add_message("%-19s%8u        %10u %s", title, tally.count, tally.bytes, ending);
}

} // namespace

void print_memory_statistics()
{
    // Printing may run VXC code, which allocates; the figures add up only if they are of one moment.
    const block_tally areas = heap.areas;
    const block_tally large = large_blocks.in_use;
    const block_tally large_free = large_blocks.free;
    const small_block_statistics small = count_small_blocks();

    add_message("Type                   Count      Space (bytes)\n");
    print_row("sbrk requests:", areas, "(a)\n");
    print_row("large blocks:", large, "(b)\n");
    print_row("large free blocks:", large_free, "(c)\n\n");
    print_row("small chunks:", small.chunks, "(d)\n");
    print_row("small blocks:", small.in_use, "(e)\n");
    print_row("small free blocks:", small.free, "(f)\n");
    // This figure has no count; 25 characters of title and 10 spaces put it in the bytes column,
    // which ends at 19 + 8 + 8 + 10 = 45.
    add_message("unused from current chunk          %10u (g)\n\n", small.uncarved_bytes);
    add_message("    Small blocks are stored in small chunks, which are allocated as\n");
    add_message("large blocks.  Therefore, the total large blocks allocated (b) plus\n");
    add_message("the large free blocks (c) should equal total storage from sbrk (a).\n");
    add_message("Similarly, (e) + (f) + (g) equals (d).  The total amount of storage\n");
    add_message("wasted is (c) + (f) + (g); the amount allocated is (b) - (f) - (g).\n");
}

} // namespace corvane
