#include "files/open_file.h"

#include "values/raw_writers.h"
#include "values/runtime_error.h"

#include <cerrno>
#include <optional>
#include <unistd.h>
#include <utility>

namespace corvane {
namespace {

std::optional<struct stat> locked_file;

int open_unless_locked(const std::string& path, int flags, mode_t permissions)
{
    if ((flags & O_ACCMODE) != O_RDONLY && is_locked_file(path)) {
        errno = EACCES;
        return -1;
    }
    // Without O_NONBLOCK, opening a named pipe would stop the game until somebody opened its other end.
    return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions);
}

} // namespace

bool is_locked_file(const std::string& path)
{
    struct stat status {};
    return locked_file && ::stat(path.c_str(), &status) == 0 && status.st_dev == locked_file->st_dev &&
           status.st_ino == locked_file->st_ino;
}

open_file::open_file(const std::string& path, int flags, mode_t permissions)
    : descriptor_{open_unless_locked(path, flags, permissions)}
{
}

open_file::~open_file()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

struct stat open_file::status() const
{
    struct stat result {};
    if (::fstat(descriptor_, &result) != 0)
        fatal_error("Could not stat an open file.\n");
    return result;
}

bool open_file::seek(std::int64_t position) const
{
    return ::lseek(descriptor_, position, SEEK_SET) == position;
}

std::int64_t open_file::read(std::span<char> buffer) const
{
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = ::read(descriptor_, buffer.data() + filled, buffer.size() - filled);
        if (count == 0)
            break;
        if (count > 0)
            filled += static_cast<std::size_t>(count);
        else if (errno != EINTR)
            return -1;
    }
    return static_cast<std::int64_t>(filled);
}

bool open_file::write(std::string_view bytes) const
{
    return write_text(descriptor_, bytes);
}

bool open_file::close()
{
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

void open_file::lock() const
{
    locked_file = status();
}

int text_reader::peek()
{
    if (unread_.empty()) {
        const std::int64_t count = file_.read(buffer_);
        has_failed_ |= count < 0;
        if (count <= 0)
            return end_of_file;
        unread_ = {buffer_.data(), static_cast<std::size_t>(count)};
    }
    return static_cast<unsigned char>(unread_.front());
}

int text_reader::get()
{
    const int byte = peek();
    if (byte == end_of_file)
        return byte;
    unread_.remove_prefix(1);
    if (byte != '\r' || peek() != '\n')
        return byte;
    unread_.remove_prefix(1);
    return '\n';
}

} // namespace corvane
