/*
 * Reads the command line in two passes over the same words. The early pass sets the port, memory
 * limits, reserves, macros, evaluation cost and master file, and enters the mudlib directory; the
 * late pass handles the remaining switches, hands flags to the master object and refuses what
 * neither pass knows. Each pass must step over the values that belong to the other's options,
 * which is why both read them through word_reader. A word that begins with a nonzero number is a
 * port in either pass.
 */
#include "world/options.h"

#include "config/settings.h"
#include "interpreter/eval_cost.h"
#include "interpreter/master.h"
#include "values/block_marks.h"
#include "values/messages.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "world/main_loop.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::size_t max_master_name_length = 99;

/// As strtol's base: decimal, hexadecimal behind "0x", or octal behind "0".
constexpr int any_base = 0;

[[noreturn, gnu::format(printf, 2, 3)]] void exit_saying(int status, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::exit(status);
}

[[noreturn]] void refuse_flag(const char* word)
{
    exit_saying(EXIT_FAILURE, "Unknown flag: %s\n", word);
}

/// The number that `text` begins with, else 0. One that is too large becomes the largest of its sign.
std::int32_t leading_number(const char* text, int base = 10)
{
    // "3000x" gives 3000 and "99999999999" gives 2147483647. The lower bound is -INT32_MAX rather
    // than INT32_MIN, so a result can be negated without overflow.
    return static_cast<std::int32_t>(std::clamp<long long>(std::strtoll(text, nullptr, base), -INT32_MAX, INT32_MAX));
}

/// Both passes take values through this, so they agree on which words are options.
class word_reader {
public:
    explicit word_reader(command_line words) : words_{words} {}

    /// Null at the end.
    const char* next() { return position_ < words_.size() ? words_[position_++] : nullptr; }

    /// The value of an option: the rest of its word or, when that is empty, the next word.
    const char* value(const char* rest)
    {
        // "-Mfoo" and "-M foo" both give "foo". At the end of the line the value is an empty
        // string, never null.
        if (*rest != '\0')
            return rest;
        const char* word = next();
        return word ? word : "";
    }

private:
    command_line words_;
    std::size_t position_ = 0;
};

void set_max_malloced(std::int32_t bytes)
{
    // A missing or unreadable number also arrives as 0 and ends the start-up here.
    if (bytes == 0)
        fatal_error("0 max_malloced\n");
    allocator.max_malloced = bytes;
}

struct long_option {
    std::string_view name;
    void (*set)(std::int32_t value);
};

// Matched by prefix, so that a value may follow in the same word. No name here begins with
// another, so their order does not matter.
constexpr long_option long_options[] = {
    {"--max_malloced", set_max_malloced},
    {"--max_small_malloced", [](std::int32_t bytes) { allocator.max_small_malloced = bytes; }},
    {"--gcollect_outfd", [](std::int32_t descriptor) { block_marks.gcollect_outfd = descriptor; }},
};

const long_option* find_long_option(std::string_view word)
{
    for (const long_option& option : long_options) {
        if (word.starts_with(option.name))
            return &option;
    }
    return nullptr;
}

void read_long_option(const char* word, word_reader& reader)
{
    if (const long_option* option = find_long_option(word)) {
        // Base 0 lets a limit be written as "0x100000"; a leading 0 makes it octal.
        option->set(leading_number(reader.value(word + option->name.size()), any_base));
    } else if (std::strcmp(word, "--version") == 0) {
        std::printf("Version %5.5s%s\nRelease date: %s\ncompiled %s\n", driver_version, patch_level, release_date,
                    compile_date);
        std::exit(EXIT_SUCCESS);
    } else {
        refuse_flag(word);
    }
}

void set_master_file(const char* name)
{
    if (std::strlen(name) > max_master_name_length)
        exit_saying(EXIT_FAILURE, "Too long master name '%s'\n", name);
    the_master.file_name = name;
}

// Changes the directory of the whole process. With several -m options, a relative one starts from
// the directory entered before it.
void enter_mudlib(const char* directory)
{
    if (chdir(directory) != 0)
        exit_saying(EXIT_FAILURE, "Bad mudlib directory: %s\n", directory);
}

/// `text` is a size, behind a letter that says of which reserve.
void set_reserve_size(const char* text)
{
    // "-rm0x8000" gives the master reserve 32768 bytes, and "-r5000", without a letter, gives the
    // user reserve 5000. A negative size becomes 0.
    memory_reserve& reserve = *text == 's'   ? memory.system_reserve
                              : *text == 'm' ? memory.master_reserve
                                             : memory.user_reserve;
    const bool has_letter = *text == 's' || *text == 'm' || *text == 'u';
    reserve.size = std::max(0, leading_number(has_letter ? text + 1 : text, any_base));
}

void read_early_option(const char* word, word_reader& reader)
{
    const char* const rest = word + 2;
    switch (word[1]) {
    case '-':
        read_long_option(word, reader);
        break;
    case 'D':
        // Put in front, so "-DA -DB" leaves B before A.
        if (*rest != '\0')
            options.macros.insert(options.macros.begin(), rest);
        break;
    case 'E':
        // Stored negated: "-E100000" makes the initial cost -100000.
        evaluation.initial_cost = -leading_number(rest);
        break;
    case 'M':
        set_master_file(reader.value(rest));
        break;
    case 'm':
        enter_mudlib(reader.value(rest));
        break;
    case 'o':
        exit_saying(EXIT_SUCCESS, "-o is an obsolete flag. Use COMPAT_MODE in\nconfig.\n");
    case 'r':
        set_reserve_size(rest);
        break;
    // Left to the late pass, which either acts on the flag or refuses it.
    default:
        break;
    }
}

// Gives the text to flag() in the master object, which may ask for a shutdown; the start-up then
// ends here with success. Only the rest of the word is passed: in "-f test" the master gets an
// empty text, and "test" is refused as a bad argument.
void pass_flag_to_master(const char* text)
{
    push_malloced_copy(text);
    apply_master_ob("flag", 1);
    // A flag that ran away must not starve the rest of the start-up.
    reset_eval_cost();
    if (main_loop.shutdown_pending)
        exit_saying(EXIT_SUCCESS, "Shutdown by master object.\n");
}

void set_swap_time(std::int32_t seconds)
{
    // A negative time becomes the longest one that fits; "-s" without a number gives 0.
    options.swap_time = seconds < 0 ? INT32_MAX : seconds;
}

void read_late_option(const char* word, word_reader& reader)
{
    const char* const rest = word + 2;
    switch (word[1]) {
    case '-':
        // The value was used in the early pass, but its word must be consumed again, or it would
        // be read as an argument of its own.
        if (const long_option* option = find_long_option(word))
            reader.value(word + option->name.size());
        break;
    case 'D':
        if (*rest == '\0')
            exit_saying(EXIT_FAILURE, "'-D' is not supported\n");
        break;
    // As with long options: without this, the "foo" of "-M foo" would end the start-up as a bad
    // argument.
    case 'M':
    case 'm':
        reader.value(rest);
        break;
    case 'E':
    case 'N':
    case 'r':
        break;
    case 'c':
        options.compile_trace = true;
        break;
    // Each "-d" word adds one level. Only the first letter of a word is looked at, so "-dd" also
    // adds one.
    case 'd':
        ++debugging.level;
        break;
    case 'e':
        ++options.epilog_count;
        break;
    case 't':
        options.no_heart_beats = true;
        break;
    case 'f':
        pass_flag_to_master(rest);
        break;
    case 's':
        set_swap_time(leading_number(rest));
        break;
    default:
        refuse_flag(word);
    }
}

} // namespace

void read_early_options(command_line words)
{
    bool has_mudlib = false;
    word_reader reader{words};
    while (const char* word = reader.next()) {
        // The last such number wins. A plain word, or "0", passes silently here and is refused by
        // the late pass.
        if (const std::int32_t number = leading_number(word)) {
            options.port = number;
        } else if (word[0] == '-') {
            read_early_option(word, reader);
            has_mudlib = has_mudlib || word[1] == 'm';
        }
    }
    // Waits for the end of the line, since an -m may come last.
    if (!has_mudlib)
        enter_mudlib(default_mudlib);
}

void read_late_options(command_line words)
{
    word_reader reader{words};
    while (const char* word = reader.next()) {
        // The same test as in the early pass, which has already taken this word as the port.
        if (leading_number(word) != 0)
            continue;
        if (word[0] != '-')
            exit_saying(EXIT_FAILURE, "Bad argument %s\n", word);
        read_late_option(word, reader);
    }
}

} // namespace corvane
