/*
 * Moves a file or directory by a plain rename where the host can do it, and by copying a regular
 * file where the two names lie on different file systems. move_file settles the final destination
 * and has it checked before anything changes. A copy is written under a temporary name, put on the
 * disk and renamed over the destination, and only then is the source removed, so a failure on the
 * way leaves the source in place.
 */
#include "files/file_moves.h"

#include "files/directories.h"
#include "files/open_file.h"
#include "files/temporary_files.h"
#include "host/file_names.h"
#include "values/runtime_error.h"
#include "values/scoped_value.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::size_t copy_block_size = 8192;
// Drops the file type and the set-user-ID, set-group-ID and sticky bits: 0104755 becomes 0755.
constexpr mode_t permission_bits = 0777;

void check_destination(const std::string& source, const std::string& destination)
{
    struct stat status {};
    if (::lstat(destination.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return;
        std::perror("do_move");
        raise_runtime_error("%s: unknown error\n", destination.c_str());
    }
    if (is_same_dos_file(source.c_str(), destination.c_str()))
        raise_runtime_error("`%s' and `%s' are the same file", source.c_str(), destination.c_str());
    // move_file has already stepped into a directory given as destination, so this one lies inside
    // it, as when a/x is moved to b and b/x is a directory.
    if (S_ISDIR(status.st_mode))
        raise_runtime_error("%s: cannot overwrite directory", destination.c_str());
}

void copy_contents(const std::string& source, open_file& output, const std::string& destination)
{
    open_file input{source, O_RDONLY};
    if (!input)
        raise_runtime_error("%s: open failed\n", source.c_str());

    std::array<char, copy_block_size> block{};
    // A failed read gives -1, which still enters the loop and raises there; only 0, the end of the
    // file, stops it.
    while (const std::int64_t count = input.read(block)) {
        if (count < 0)
            raise_runtime_error("%s: read failed\n", source.c_str());
        if (!output.write({block.data(), static_cast<std::size_t>(count)}))
            raise_runtime_error("%s: write failed\n", destination.c_str());
    }
    if (!input.close())
        raise_runtime_error("%s: close failed", source.c_str());
    // The data must be on the disk before the rename, or a crash could leave the destination's
    // name on an incomplete file.
    if (!output.sync())
        raise_runtime_error("%s: write failed\n", destination.c_str());
    if (!output.close())
        raise_runtime_error("%s: close failed", destination.c_str());
}

/// The copy is made beside the destination, and takes its place only once it is whole.
void copy_into_place(const std::string& source, const std::string& destination, mode_t mode)
{
    std::string copy;
    open_file output = make_temporary_beside(destination, copy);
    if (!output)
        raise_runtime_error("%s: open failed\n", destination.c_str());
    // Runs after success too, but by then the rename has taken this name away and the unlink finds
    // nothing.
    const scope_exit remove_unfinished_copy{[&] { ::unlink(copy.c_str()); }};

    copy_contents(source, output, destination);
    if (::chmod(copy.c_str(), mode & permission_bits) != 0)
        raise_runtime_error("%s: chmod failed\n", destination.c_str());
    if (std::rename(copy.c_str(), destination.c_str()) != 0)
        raise_runtime_error("cannot remove `%s'\n", destination.c_str());
    sync_directory_of(destination);
}

void move_across_file_systems(const std::string& source, const std::string& destination, mode_t mode)
{
    if (!S_ISREG(mode))
        raise_runtime_error("cannot move `%s' across filesystems: Not a regular file\n", source.c_str());
    copy_into_place(source, destination, mode);
    if (::unlink(source.c_str()) != 0)
        raise_runtime_error("cannot remove `%s'", source.c_str());
}

} // namespace

bool move_file(std::string source, std::string destination)
{
    while (source.size() > 1 && source.ends_with('/'))
        source.pop_back();
    if (file_size(destination) == size_of_directory)
        destination.append("/").append(last_path_component(source));

    struct stat status {};
    if (::lstat(source.c_str(), &status) != 0)
        raise_runtime_error("%s: lstat failed\n", source.c_str());
    check_destination(source, destination);

    const bool is_locked = is_locked_file(source);
    if (!is_locked && std::rename(source.c_str(), destination.c_str()) == 0)
        return true;
    if (S_ISDIR(status.st_mode))
        return false;
    // errno is still that of the rename, so no call may come between. A locked file skipped the
    // rename and is tested first. Only EXDEV goes on to the copy.
    if (is_locked || errno != EXDEV)
        raise_runtime_error("cannot move `%s' to `%s'", source.c_str(), destination.c_str());
    move_across_file_systems(source, destination, status.st_mode);
    return true;
}

} // namespace corvane
