/*
 * Keeps one account per user id in a linked list, found by name and made on first use. Scores are
 * read from a file and decay with the other figures, and the last error of each wizard is held
 * until a newer one replaces it. Names are shared strings, so a lookup compares pointers. For a
 * garbage collection, clear_wizlist_refs has to run before count_wizlist_refs, which marks what
 * the accounts still hold.
 */
#include "world/wizlist.h"

#include "interpreter/error_context.h"
#include "interpreter/master.h"
#include "values/array.h"
#include "values/gc_services.h"
#include "values/wrapping.h"
#include "world/driver_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace corvane {
namespace {

constexpr std::int32_t decay_period_seconds = 3600;
constexpr std::size_t max_wizard_name_length = 49;

/// In error_line: get_error_file has shown this error.
constexpr std::int32_t error_seen_bit = 1 << 30;

// Multiplies in 64 bits, so that a large figure cannot overflow, and rounds towards zero: 99
// percent of 50 is 49, and of 1 is 0.
std::int32_t percent_of(std::int32_t figure, int percent)
{
    return static_cast<std::int32_t>(std::int64_t{figure} * percent / 100);
}

/// A name, a blank and a score. False for any other line.
bool add_score(const char* line)
{
    const char* blank = std::strchr(line, ' ');
    if (!blank || blank[1] == '\0')
        return false;
    // A score of 0 or less, or one that is no number, makes no entry, yet the line counts as good.
    // Lines with the same name add up: 5 and 7 give 12.
    if (const long score = std::strtol(blank + 1, nullptr, 10); score > 0) {
        wizlist_entry& wizard = add_wizlist_entry({line, blank});
        wizard.score = wrapping_add(wizard.score, static_cast<std::int32_t>(std::min<long>(score, INT32_MAX)));
    }
    return true;
}

/// The source file of a program or an object, as a wizard would type it.
std::string source_path(std::string_view file)
{
    std::string path = "/";
    // Cuts off a clone's number: "room/inn#12" becomes "/room/inn.c". Without a '#', rfind gives
    // npos and the whole name is kept.
    path += file.substr(0, file.rfind('#'));
    if (!path.ends_with(".c"))
        path += ".c";
    return path;
}

/// Null when the master names none, or memory is short.
wizlist_entry* wizard_responsible_for(std::string_view file)
{
    char* argument = copy_string(file);
    if (!argument)
        return nullptr;
    push_value(malloced_string_value(argument));
    const svalue* answer = apply_master_ob("get_wiz_name", 1);
    wizlist_entry* wizard = nullptr;
    // Making the entry may raise, but record_wizard_error promises not to, so such an error is
    // dropped and the wizard stays null.
    if (answer && answer->type == T_STRING)
        run_and_drop_error([&] { wizard = &add_wizlist_entry(answer->text().substr(0, max_wizard_name_length)); });
    return wizard;
}

void forget_error(wizlist_entry& wizard)
{
    // The file and the message are set and freed together, so testing one of them is enough.
    if (!wizard.error_file)
        return;
    free_block(std::exchange(wizard.error_file, nullptr));
    free_block(std::exchange(wizard.error_message, nullptr));
}

} // namespace

wizlist_entry* find_wizlist_entry(std::string_view name)
{
    // Only looks the name up and does not create it. Each entry holds a reference to its shared
    // name, so a name that is not shared has no entry.
    const shared_string shared_name = find_shared_string(name);
    wizlist_entry* wizard = shared_name ? wizards.list.get() : nullptr;
    while (wizard && wizard->name != shared_name)
        wizard = wizard->next;
    return wizard;
}

wizlist_entry& add_wizlist_entry(std::string_view name)
{
    if (wizlist_entry* existing = find_wizlist_entry(name))
        return *existing;
    // The name and the extra info stay with owners until the block for the entry is there, so that
    // an error on the way leaks neither. The entry joins the list only when it is complete.
    owned_string shared_name{share_string_or_raise(name)};
    owned_value extra_info{wizards.extra_info_size < 0
                               ? int_value(0)
                               : array_value(allocate(std::min(wizards.extra_info_size, max_array_size)))};
    wizlist_entry& wizard = *new (allocate_block_or_raise(sizeof(wizlist_entry))) wizlist_entry;
    wizard.name = shared_name.take();
    wizard.name_length = static_cast<std::int32_t>(name.size());
    wizard.extra_info = extra_info.take();
    wizard.next = std::exchange(wizards.list, &wizard);
    return wizard;
}

void read_wizlist_file()
{
    std::FILE* file = std::fopen("WIZLIST", "re");
    if (!file)
        return;
    char line[1000];
    while (std::fgets(line, sizeof line, file)) {
        // A bad line ends the reading, but the scores added before it stay.
        if (!add_score(line)) {
            std::fputs("Bad WIZLIST file.\n", stderr);
            break;
        }
    }
    std::fclose(file);
}

void decay_wizlist()
{
    if (world_clock.driver_time < wizards.next_decay_time)
        return;
    // Counts from now, not from the time that was due, so a long pause brings one decay and not
    // several. At time 5000 the next one is due at 8600.
    wizards.next_decay_time = wrapping_add(world_clock.driver_time, decay_period_seconds);
    for (wizlist_entry* wizard = wizards.list; wizard; wizard = wizard->next) {
        wizard->score = percent_of(wizard->score, 99);
        wizard->cost = percent_of(wizard->cost, 90);
        wizard->heart_beats = percent_of(wizard->heart_beats, 90);
    }
}

void record_wizard_error(std::string_view file, std::string_view message, int line)
{
    // Copied first: an error in the master overwrites the texts of this one.
    owned_block<char> path{copy_string(source_path(file))};
    owned_block<char> text{copy_string(message)};
    wizlist_entry* wizard = wizard_responsible_for(file);
    if (!wizard || !path || !text)
        return;
    // Comes after the checks, so the old error survives when the new one cannot be kept.
    forget_error(*wizard);
    wizard->error_file = path.release();
    wizard->error_message = text.release();
    // Clears the seen bit, so that a new error starts out as unseen.
    wizard->error_line = line & ~error_seen_bit;
}

svalue get_error_file(wizlist_entry& wizard, bool set_seen)
{
    if (!wizard.error_file)
        return int_value(0);
    owned_array items{allocate(4)};
    items[0] = new_string_value(wizard.error_file.get());
    items[1] = int_value(wizard.error_line & ~error_seen_bit);
    items[2] = new_string_value(wizard.error_message.get());
    items[3] = int_value((wizard.error_line & error_seen_bit) != 0 ? 1 : 0);
    // Set after the array is filled, so items[3] tells of the time before this call: 0 at first,
    // and 1 once an earlier call has set the bit.
    if (set_seen)
        wizard.error_line |= error_seen_bit;
    return array_value(items.take());
}

void clear_wizlist_refs()
{
    const auto clear = [](wizlist_entry& wizard) {
        gc_clear_values({&wizard.extra_info, 1});
        // The count phase charges again what is still in use.
        wizard.array_elements = 0;
        wizard.mapping_bytes = 0;
    };
    for (wizlist_entry* wizard = wizards.list; wizard; wizard = wizard->next)
        clear(*wizard);
    // The default entry is not in the list, so it is handled apart, here and in the count.
    clear(default_wizlist_entry);
}

void count_wizlist_refs()
{
    for (wizlist_entry* wizard = wizards.list; wizard; wizard = wizard->next) {
        gc_mark_block(wizard);
        gc_count_string(wizard->name);
        gc_count_values({&wizard->extra_info, 1});
        if (wizard->error_file) {
            gc_mark_block(wizard->error_file);
            gc_mark_block(wizard->error_message);
        }
    }
    gc_count_values({&default_wizlist_entry.extra_info, 1});
}

} // namespace corvane
