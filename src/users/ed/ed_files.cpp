/*
 * Finds the path for a command and moves text between the buffer and the file. A relative name is
 * first made absolute by the master, and every path is then validated by it. These questions and
 * the messages can end the editor, so the code checks for that before it opens a file. Reading
 * inserts line by line and takes the lines out again if it fails; writing extends the file in
 * place or, when old text is to be replaced, swaps in a finished temporary file.
 */
#include "users/ed/ed_files.h"

#include "files/open_file.h"
#include "files/temporary_files.h"
#include "interpreter/master.h"
#include "values/reserves.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace corvane {
namespace {

constexpr mode_t new_file_permissions = 0666;
// Leaves out the file type and the set-ID bits, so a replaced file keeps only its plain
// permissions.
constexpr mode_t permission_bits = 0777;
constexpr std::size_t write_chunk_size = 8192;
constexpr int highest_ascii = 0x7f;

std::optional<std::string> make_path_absolute(std::string_view name)
{
    if (name.starts_with('/'))
        return std::string{name};
    push_malloced_copy(name);
    const svalue* const answer = apply_master_ob("make_path_absolute", 1);
    // Cut to the length that the buffer's file_name can hold.
    if (answer && answer->type == T_STRING)
        return std::string{answer->text().substr(0, max_ed_file_name_length)};
    // No string is normally a refusal, but when memory has run out the error is raised instead of
    // passing for one.
    if (memory.exhausted)
        raise_out_of_memory();
    return std::nullopt;
}

struct read_counts {
    unsigned lines = 0;
    unsigned bytes = 0;
    int non_ascii_count = 0;
    int nul_count = 0;
    int truncated_count = 0;
};

/// The next line of a file that has not ended yet.
std::string read_line(const ed_buffer& editor, text_reader& reader, read_counts& counts)
{
    std::string line;
    for (int byte = reader.get(); byte != '\n'; byte = reader.get()) {
        if (byte == text_reader::end_of_file) {
            ed_say(editor, "[Incomplete last line]\n");
            break;
        }
        counts.nul_count += byte == '\0';
        counts.non_ascii_count += byte > highest_ascii;
        // Comes after the counting, which needs the full byte. 0xe9 becomes 0x69, and 0x80 becomes
        // 0 and is dropped below.
        if (!editor.has(ED_EIGHTBIT))
            byte &= highest_ascii;
        // The rest of an overlong line is still read and thrown away, so that the next call starts
        // at a true line start.
        if (byte == '\0' || line.size() == max_ed_line_length)
            continue;
        line += static_cast<char>(byte);
        if (line.size() == max_ed_line_length) {
            ++counts.truncated_count;
            ed_say(editor, "truncating line\n");
        }
    }
    return line;
}

/// The name is said already when reads are announced.
ed_result report_unreadable(const ed_buffer& editor, const std::string& path)
{
    if (!editor.announce_file)
        ed_printf(editor, "\"%s\"", path.c_str());
    ed_say(editor, " isn't readable.\n");
    return ed_result::failed;
}

void announce_counts(const ed_buffer& editor, const read_counts& counts)
{
    ed_printf(editor, "%u lines %u bytes", counts.lines, counts.bytes);
    if (counts.non_ascii_count != 0)
        ed_printf(editor, " [%d non-ascii]", counts.non_ascii_count);
    if (counts.nul_count != 0)
        ed_printf(editor, " [%d nul]", counts.nul_count);
    if (counts.truncated_count != 0)
        ed_printf(editor, " [%d lines truncated]", counts.truncated_count);
    ed_say(editor, "\n");
}

/// Some lines on their way into a file.
struct lines_to_write {
    ed_buffer& editor;
    int first;
    int last;
    unsigned long bytes = 0;

    bool write_and_close(open_file& file) { return write(file) && file.close(); }

    bool write_and_sync(open_file& file) { return write(file) && file.sync(); }

    bool write(open_file& file)
    {
        std::string chunk;
        for (int line = first; line <= last; ++line) {
            chunk += editor.text_of(line);
            chunk += '\n';
            // Lines gather until 8192 bytes are reached. The last line always goes on to the
            // write, so nothing stays behind in `chunk`.
            if (chunk.size() < write_chunk_size && line < last)
                continue;
            if (!file.write(chunk))
                return false;
            bytes += chunk.size();
            chunk.clear();
        }
        return true;
    }
};

/// On failure the file is put back as it was: cut back to what it held, or gone when the check of the name made it.
bool extend_file(appended_file& target, lines_to_write& lines)
{
    if (lines.write_and_close(target.file()))
        return true;
    target.undo();
    return false;
}

/// The new text is complete and on the disk, beside the old, before it takes its place.
bool replace_file(const std::string& path, mode_t permissions, lines_to_write& lines)
{
    char target[PATH_MAX];
    // Follows symbolic links, so that the rename replaces the file a link points to and not the
    // link.
    if (!realpath(path.c_str(), target))
        return false;
    std::string temporary;
    open_file file = make_temporary_beside(target, temporary);
    if (!file)
        return false;
    // The order matters: the text is synced and closed and has its permissions before the rename,
    // so the target name never shows a half-written file. The first failure skips the rest, and
    // the old file stays.
    if (lines.write_and_sync(file) && file.close() && chmod(temporary.c_str(), permissions) == 0 &&
        std::rename(temporary.c_str(), target) == 0) {
        // Syncing the file did not cover its new name; that is stored in the directory.
        sync_directory_of(target);
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

} // namespace

std::optional<std::string> ed_get_file_name(ed_buffer& editor, std::string_view argument, file_access access)
{
    const std::string_view given = take_ed_word(argument);
    if (given.empty() && *editor.file_name == '\0') {
        ed_say(editor, "bad file name\n");
        return std::nullopt;
    }

    // The current name only gets a slash in front and skips make_path_absolute, but it is
    // validated again like a typed one.
    const auto name = given.empty() ? '/' + std::string{editor.file_name} : make_path_absolute(given);
    // The master may have ended the editor while making the path absolute, and the next step needs
    // its user.
    if (!name || editor.has_ended())
        return std::nullopt;
    auto path = validate_path_with_master(*name, *editor.user->user_object, "ed_start", access);
    if (!path)
        ed_say(editor, "no file name\n");
    return path;
}

ed_result ed_read_file(ed_buffer& editor, const std::string& path, int after)
{
    if (editor.announce_file)
        ed_printf(editor, "\"%s\" ", path.c_str());
    if (editor.has_ended())
        return ed_result::failed;
    const open_file file{path, O_RDONLY};
    // A directory can be opened for reading too, so the type is checked as well.
    if (!file || !S_ISREG(file.status().st_mode))
        return report_unreadable(editor, path);

    read_counts counts;
    int last = after;
    // Runs on every way out. With `after` 4 and three lines read, `last` is 7 and a failure erases
    // 5 to 7. Success sets `last` back to 4, and the empty range 5 to 4 erases nothing.
    const scope_exit drop_unfinished{[&] { editor.lines.erase(after + 1, last); }};
    text_reader reader{file};
    for (; !reader.at_end(); ++last) {
        const std::string line = read_line(editor, reader, counts);
        if (!editor.lines.insert(last, line))
            return ed_result::out_of_memory;
        ++counts.lines;
        // Counts the text as kept, not as stored: dropped bytes are missing, and an incomplete
        // last line still gets one for its newline.
        counts.bytes += line.size() + 1;
    }
    // A read error can also end the loop, so it is checked before the lines are accepted.
    if (reader.has_failed())
        return report_unreadable(editor, path);
    if (editor.announce_file)
        announce_counts(editor, counts);
    editor.current_line = std::exchange(last, after);
    return ed_result::done;
}

ed_result ed_write_file(ed_buffer& editor, const std::string& path, int first, int last, write_mode mode)
{
    ed_printf(editor, "\"%s\" ", path.c_str());
    if (editor.has_ended())
        return ed_result::failed;
    // Opening for appending keeps the old text whatever the mode, so the file's size and
    // permissions can be looked at first.
    appended_file target{path, new_file_permissions};
    if (!target.file()) {
        ed_say(editor, " can't be opened for writing!\n");
        return ed_result::failed;
    }

    lines_to_write lines{editor, first, last};
    const struct stat status = target.file().status();
    // A new or empty file has no text to lose, so replacing it is done by extending it in place.
    const bool has_text_to_lose = mode == write_mode::replace && status.st_size > 0;
    if (!(has_text_to_lose ? replace_file(path, status.st_mode & permission_bits, lines)
                           : extend_file(target, lines))) {
        ed_say(editor, "file write error\n");
        return ed_result::failed;
    }
    ed_printf(editor, "%d lines %lu bytes\n", last - first + 1, lines.bytes);
    return ed_result::done;
}

} // namespace corvane
