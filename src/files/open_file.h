// A file of the host that is closed however the scope ends, and whose every failure shows.
#pragma once

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace corvane {

class open_file {
public:
    /// The arguments of open(2). When that fails the file is false, and errno says why. A name whose links lead out
    /// of the mudlib directory does not open.
    open_file(const std::string& path, int flags, mode_t permissions = 0);

    /// Takes over a descriptor, or -1.
    explicit open_file(int descriptor) : descriptor_{descriptor} {}

    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;
    ~open_file();

    explicit operator bool() const { return descriptor_ >= 0; }

    struct stat status() const;

    [[nodiscard]] bool seek(std::int64_t position) const;

    /// Fills `buffer`, unless the file ends first. Returns the number of bytes read, or -1 on failure.
    [[nodiscard]] std::int64_t read(std::span<char> buffer) const;

    /// True only when all of `bytes` was written.
    [[nodiscard]] bool write(std::string_view bytes) const;

    /// Waits until the host has put what was written on the disk. False when it cannot.
    [[nodiscard]] bool sync() const;

    /// A writer must close by hand: some file systems report a full disk only now.
    [[nodiscard]] bool close();

    /// From now on the file cannot be opened for writing again, under any name. Only one file is ever locked.
    void lock() const;

private:
    int descriptor_;
};

/// Whether `path` leads to the locked file. Whatever changes or renames a file without opening it has to ask.
bool is_locked_file(const std::string& path);

/// Forgets the lock, so that no file is locked. The file itself is its opener's to close.
void reset_write_lock();

/// Waits until the host has put the entries of the directory that holds `path` on the disk, as a rename there needs.
void sync_directory_of(const std::string& path);

/// A file opened to be extended, which can be put back as it was found: cut back to its old length, or removed again
/// when the open made it.
class appended_file {
public:
    appended_file(std::string path, mode_t permissions);

    /// False when the file could not be opened, and errno says why.
    open_file& file() { return file_; }

    /// After a failed write, whether or not the file has been closed since.
    void undo() const;

private:
    static int open_to_append(const std::string& path, mode_t permissions, bool& was_made);

    std::string path_;
    bool was_made_ = false;
    bool is_regular_ = false;
    off_t old_size_ = 0;
    open_file file_;
};

/// Reads an open file from where it stands, byte by byte, with CR LF as LF.
class text_reader {
public:
    static constexpr int end_of_file = -1;

    explicit text_reader(const open_file& file) : file_{file} {}

    /// The next byte, from 0 to 255. A file that cannot be read further ends there.
    int get();

    bool at_end() { return peek() == end_of_file; }

    /// Whether the end came early, because of a read error.
    bool has_failed() const { return has_failed_; }

private:
    int peek();

    const open_file& file_;
    std::array<char, 8192> buffer_{};
    std::string_view unread_;
    bool has_failed_ = false;
};

} // namespace corvane
