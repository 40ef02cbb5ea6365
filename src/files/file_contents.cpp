#include "files/file_contents.h"

#include "files/open_file.h"
#include "lexer/lexer.h"
#include "values/messages.h"
#include "values/runtime_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace corvane {
namespace {

/// The most that one call reads into a string or writes in place.
constexpr int max_transfer_size = 50000;

constexpr int max_printed_lines = 50;
constexpr std::int64_t tail_size = 1080;

/// A longer line is printed, and counted, as several.
constexpr std::size_t max_piece_size = 999;

constexpr int as_many_lines_as_fit = -1;
constexpr mode_t new_file_permissions = 0666;

/// Empty at the end of the file.
std::string read_piece(text_reader& reader)
{
    std::string piece;
    while (piece.size() < max_piece_size && !piece.ends_with('\n') && !reader.at_end())
        piece += static_cast<char>(reader.get());
    return piece;
}

/// Reads them all before it sends any, since a receiver's catch_tell may write to the very file. A NUL byte would
/// end the text that a receiver gets, so those are left out, as the editor leaves them out.
int print_pieces(text_reader& reader, std::size_t limit)
{
    std::vector<std::string> pieces;
    while (pieces.size() < limit && !reader.at_end())
        pieces.push_back(read_piece(reader));
    for (std::string& piece : pieces) {
        std::erase(piece, '\0');
        add_message_text(piece);
    }
    return static_cast<int>(pieces.size());
}

bool skip_lines(text_reader& reader, int count)
{
    while (count > 0 && !reader.at_end())
        count -= reader.get() == '\n' ? 1 : 0;
    return count == 0;
}

char printable_or_blank(int byte)
{
    const bool is_kept = (byte >= ' ' && byte <= '~') || (byte >= '\t' && byte <= '\r');
    return is_kept ? static_cast<char>(byte) : ' ';
}

/// Moves to `start`, which counts from the end when it is negative. False when that is outside the file.
bool seek_within(const open_file& file, int start)
{
    const std::int64_t size = file.status().st_size;
    const std::int64_t position = start < 0 ? size + start : start;
    return position >= 0 && position <= size && file.seek(position);
}

/// None when the file cannot be opened. A text that does not fit leaves the file as it was.
std::optional<bool> append_to_file(const std::string& path, std::string_view text)
{
    appended_file appended{path, new_file_permissions};
    if (!appended.file())
        return std::nullopt;
    if (appended.file().write(text) && appended.file().close())
        return true;
    appended.undo();
    return false;
}

} // namespace

int print_file(const std::string& path, int start, int count)
{
    const open_file file{path, O_RDONLY};
    if (!file || start < 0 || count < 0)
        return 0;

    text_reader reader{file};
    for (int line = 1; line < start && !reader.at_end(); ++line)
        read_piece(reader);
    const int sent = print_pieces(reader, count == 0 ? max_printed_lines : std::min(count, max_printed_lines));
    if (sent == max_printed_lines)
        add_message("*****TRUNCATED****\n");
    return sent;
}

bool print_file_tail(const std::string& path)
{
    const open_file file{path, O_RDONLY};
    if (!file)
        return false;
    const struct stat status = file.status();
    if (!S_ISREG(status.st_mode))
        return false;

    text_reader reader{file};
    if (status.st_size > tail_size) {
        if (!file.seek(status.st_size - tail_size))
            fatal_error("Could not seek.\n");
        read_piece(reader);
    }
    print_pieces(reader, tail_size);
    return !reader.has_failed();
}

std::optional<std::string> read_file(const std::string& path, int start, int count)
{
    const open_file file{path, O_RDONLY};
    if (!file || count < as_many_lines_as_fit)
        return std::nullopt;
    if (start == 0 && count == 0 && file.status().st_size > max_transfer_size)
        return std::nullopt;

    text_reader reader{file};
    if (reader.at_end() || !skip_lines(reader, std::max(start, 1) - 1))
        return std::nullopt;

    std::string text;
    for (int lines = 0; (count <= 0 || lines < count) && !reader.at_end();) {
        if (text.size() == max_transfer_size)
            return count == as_many_lines_as_fit ? std::optional{text} : std::nullopt;
        text += printable_or_blank(reader.get());
        lines += text.back() == '\n' ? 1 : 0;
    }
    // A start just behind the last line finds nothing, as one further on does.
    return reader.has_failed() || text.empty() ? std::nullopt : std::optional{std::move(text)};
}

std::optional<std::string> read_bytes(const std::string& path, int start, int length)
{
    const open_file file{path, O_RDONLY};
    if (!file || length < 0 || length > max_transfer_size || !seek_within(file, start))
        return std::nullopt;

    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (file.read(bytes) <= 0)
        return std::nullopt;
    // What was not read is NUL too.
    return bytes.substr(0, bytes.find('\0'));
}

bool write_file(const std::string& path, std::string_view text)
{
    std::optional<bool> written = append_to_file(path, text);
    if (!written && (errno == EMFILE || errno == ENFILE)) {
        // The master may be logging that a compilation ran out of handles, which its include files still hold.
        abandon_include_files();
        written = append_to_file(path, text);
    }
    if (!written) {
        std::perror("write_file");
        raise_runtime_error("Wrong permissions for opening file %s for append.\n", path.c_str());
    }
    if (!*written)
        add_message("Failed to write to file. Disk could be full.\n");
    return *written;
}

bool write_bytes(const std::string& path, int start, std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > max_transfer_size)
        return false;
    open_file file{path, O_WRONLY};
    return file && seek_within(file, start) && file.write(bytes) && file.close();
}

} // namespace corvane
