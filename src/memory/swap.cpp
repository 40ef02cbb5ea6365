#include "memory/swap.h"

#include "files/open_file.h"
#include "interpreter/apply.h"
#include "interpreter/machine.h"
#include "memory/program_image.h"
#include "memory/swap_space.h"
#include "values/messages.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace corvane {
namespace {

constexpr const char* swap_file_name = "ORVEX.SWAP";
constexpr mode_t swap_file_permissions = 0666;
constexpr std::int32_t no_swap_entry = -1;
constexpr int debug_level_for_swapping = 2;

/// Several times the most code that a program can have.
constexpr std::int32_t max_image_size = 8 << 20;

/// Static, so that 32-bit pointers reach it. Untouched pages cost nothing. It is scratch, not kept from one peek to
/// the next, and so stays out of the storage below: a reset need not touch its pages.
alignas(program) std::array<std::byte, max_image_size> room_to_peek;

/// The swap file, who has which part of it, and the figures. reset_swap() gives them their first value again.
struct swap_storage {
    std::optional<open_file> swap_file;
    swap_space space;

    /// The images whose program is in memory as well.
    std::int32_t unswapped_blocks = 0;
    std::int32_t unswapped_bytes = 0;
};
swap_storage storage;

bool is_logged()
{
    return debugging.level >= debug_level_for_swapping;
}

bool swap_file_is_open()
{
    return storage.swap_file && *storage.swap_file;
}

bool open_swap_file()
{
    if (swap_file_is_open())
        return true;

    // Game code may have given this name to a file that is still being written, such as the debug log, and a link
    // may stand there. The swap file is always a new one.
    if (struct stat status{}; ::lstat(swap_file_name, &status) == 0 && !S_ISDIR(status.st_mode))
        ::unlink(swap_file_name);
    if (storage.swap_file.emplace(swap_file_name, O_RDWR | O_CREAT | O_EXCL, swap_file_permissions))
        storage.swap_file->lock();
    return swap_file_is_open();
}

void seek_to(std::int32_t offset)
{
    if (!storage.swap_file->seek(offset))
        fatal_error("Couldn't seek the swap file, errno %d, offset %d.\n", errno, offset);
}

void read_exactly(void* destination, std::size_t bytes)
{
    if (storage.swap_file->read({static_cast<char*>(destination), bytes}) != static_cast<std::int64_t>(bytes))
        fatal_error("Couldn't read the swap file.\n");
}

/// Whether code of the object runs, or waits further up the call chain for a call to return.
bool is_running(const object& ob)
{
    const auto returns_to_it = [&](const control_frame& frame) {
        return (frame.leaves_interpreter & FRAME_IS_OUTER) != 0 && (frame.running_object == &ob || frame.object == &ob);
    };
    return (machine.control_sp != machine.control_stack && &ob == machine.running_object) ||
           std::ranges::any_of(active_frames(), returns_to_it);
}

/// Null when nothing speaks against swapping the object.
const char* reason_to_stay(const object& ob)
{
    if (ob.has(O_HEART_BEAT) || ob.has(O_CLONE))
        return "heart beat or cloned";
    if (ob.program->ref > 1 || ob.interactive)
        return "inherited or interactive";
    if (is_running(ob) || (ob.program->prog_flags & P_REPLACE_PENDING) != 0)
        return "in use";
    if (ob.program->total_size > max_image_size)
        return "too large";
    return nullptr;
}

bool write_image(object& ob)
{
    program& prog = *ob.program;
    const std::optional<std::int32_t> offset = storage.space.allocate(prog.total_size);
    if (!offset)
        return false;

    seek_to(*offset);
    locate_out(prog);
    // Written, the block is dropped as it stands: only its tables were pointed elsewhere, and none of them is read.
    if (storage.swap_file->write({reinterpret_cast<char*>(&prog), static_cast<std::size_t>(prog.total_size)})) {
        ob.swap_num = *offset;
        return true;
    }
    // The part of the file that failed is never handed out again.
    write_debug_log("I/O error in swap.\n");
    locate_in(prog);
    prog.program_id = next_program_id();
    return false;
}

program read_image_header(const object& ob)
{
    if (ob.swap_num == no_swap_entry)
        fatal_error("Loading not swapped object.\n");
    if (ob.swap_num >= storage.space.statistics().file_size)
        fatal_error("Attempt to swap in from beyond the end of the swapfile.\n");

    program header{};
    seek_to(ob.swap_num);
    read_exactly(&header, sizeof header);
    if (header.total_size < static_cast<std::int32_t>(sizeof header) || header.total_size > max_image_size)
        fatal_error("Couldn't read the swap file.\n");
    return header;
}

/// Goes on behind the header that was just read.
program& read_image(const program& header, void* room)
{
    program& prog = *static_cast<program*>(room) = header;
    read_exactly(&prog + 1, header.total_size - sizeof header);
    locate_in(prog);
    return prog;
}

void count_as_no_longer_unswapped(const program& prog)
{
    --storage.unswapped_blocks;
    storage.unswapped_bytes -= prog.total_size;
}

} // namespace

void reset_swap()
{
    // The file is this process's own, and goes as at shutdown. An open file can be neither copied nor moved, so the
    // members are given their first values one by one.
    delete_swap_file();
    storage.swap_file.reset();
    storage.space = {};
    storage.unswapped_blocks = 0;
    storage.unswapped_bytes = 0;
}

swap_statistics current_swap_statistics()
{
    swap_statistics statistics = storage.space.statistics();
    statistics.unswapped_blocks = storage.unswapped_blocks;
    statistics.unswapped_bytes = storage.unswapped_bytes;
    return statistics;
}

bool swap(object& ob)
{
    if (ob.destructed())
        return false;
    if (is_logged())
        write_debug_log("Swap object %s (ref %d)\n", ob.c_name(), ob.ref);
    if (!open_swap_file())
        return false;
    if (!ob.program) {
        std::fprintf(stderr, "warning:no program in object %s, don't swap it\n", ob.c_name());
        return false;
    }
    if (const char* const reason = reason_to_stay(ob)) {
        if (is_logged())
            write_debug_log("  object not swapped - %s.\n", reason);
        return false;
    }

    if (ob.swap_num != no_swap_entry)
        count_as_no_longer_unswapped(*ob.program);
    else if (!write_image(ob))
        return false;
    free_prog(*ob.program, false);
    ob.program = nullptr;
    ob.set(O_SWAPPED);
    return true;
}

program& peek_at_swapped_program(const object& ob)
{
    return read_image(read_image_header(ob), room_to_peek.data());
}

void unswap_object(object& ob)
{
    if (is_logged())
        write_debug_log("Unswap object %s (ref %d)\n", ob.c_name(), ob.ref);

    const program header = read_image_header(ob);
    program& prog = read_image(header, allocate_block_or_raise(header.total_size));
    // The apply cache still has the old id, together with the old address.
    prog.program_id = next_program_id();
    ob.program = &prog;
    ob.clear(O_SWAPPED);

    ++storage.unswapped_blocks;
    storage.unswapped_bytes += prog.total_size;
    ++program_counts.program_totals.count;
    program_counts.program_totals.bytes += prog.total_size;

    if (!ob.destructed() && function_exists("clean_up", ob))
        ob.set(O_WILL_CLEAN_UP);
}

void remove_swap_entry(object& ob)
{
    if (ob.has(O_SWAPPED)) {
        // Only the image knows which references have to be released.
        const scoped_value must_not_fail{memory.privilege, memory_privilege::system};
        unswap_object(ob);
    }
    if (!ob.program)
        fatal_error("removing swap file whith no program in object\n");
    if (ob.swap_num >= storage.space.statistics().file_size)
        fatal_error("Attempt to remove swap entry beyond the end of the swapfile.\n");

    count_as_no_longer_unswapped(*ob.program);
    storage.space.release(std::exchange(ob.swap_num, no_swap_entry));
}

void delete_swap_file()
{
    if (!swap_file_is_open())
        return;
    // Game code may have put a file of its own in its place meanwhile.
    const bool is_still_there = is_locked_file(swap_file_name);
    storage.swap_file.reset();
    if (is_still_there)
        ::unlink(swap_file_name);
}

} // namespace corvane
