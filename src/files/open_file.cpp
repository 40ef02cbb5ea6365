#include "files/open_file.h"

#include "host/real_paths.h"
#include "values/raw_writers.h"
#include "values/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <utility>

namespace corvane {
namespace {

/// The one file that open_file::lock() has locked. reset_write_lock() gives it its first value again.
struct file_write_lock {
    std::optional<struct stat> locked_file;
};
file_write_lock write_lock;

int open_unless_locked(const std::string& path, int flags, mode_t permissions)
{
    // A name of the mudlib may have been checked before a link was put in its place, or be one made from such a name.
    if (((flags & O_ACCMODE) != O_RDONLY && is_locked_file(path)) || !stays_beneath_current_directory(path)) {
        errno = EACCES;
        return -1;
    }
    // Without O_NONBLOCK, opening a named pipe would stop the game until somebody opened its other end.
    return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions);
}

} // namespace

void reset_write_lock()
{
    write_lock = {};
}

bool is_locked_file(const std::string& path)
{
    struct stat status {};
    return write_lock.locked_file && ::stat(path.c_str(), &status) == 0 &&
           status.st_dev == write_lock.locked_file->st_dev && status.st_ino == write_lock.locked_file->st_ino;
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

bool open_file::sync() const
{
    return ::fsync(descriptor_) == 0;
}

bool open_file::close()
{
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

void open_file::lock() const
{
    write_lock.locked_file = status();
}

void sync_directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    // Some file systems cannot sync a directory; the rename is as safe there as it gets.
    if (const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

int appended_file::open_to_append(const std::string& path, mode_t permissions, bool& was_made)
{
    const int descriptor = open_unless_locked(path, O_WRONLY | O_APPEND, 0);
    if (descriptor >= 0 || errno != ENOENT)
        return descriptor;
    // Made here and now, and not through a link that somebody left in the name's place.
    const int made = open_unless_locked(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, permissions);
    was_made = made >= 0;
    return made;
}

appended_file::appended_file(std::string path, mode_t permissions)
    : path_{std::move(path)}, file_{open_to_append(path_, permissions, was_made_)}
{
    if (file_) {
        const struct stat before = file_.status();
        is_regular_ = S_ISREG(before.st_mode);
        old_size_ = before.st_size;
    }
}

void appended_file::undo() const
{
    if (was_made_)
        ::unlink(path_.c_str());
    else if (is_regular_ && ::truncate(path_.c_str(), old_size_) != 0)
        std::perror(path_.c_str());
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
