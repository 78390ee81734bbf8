/*
 * Replaces a file by writing the new bytes to a uniquely named file in the same folder, syncing it
 * and renaming it over the target. A path that may be a symbolic link has to go through
 * replacedFile first, since a rename would replace the link itself. The suffix and tail length are
 * shared by the code that makes temporary names and the code that recognises them.
 */
#include "base/FileReplacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace
{
constexpr const char* temporarySuffix = ".tmp-";
constexpr std::size_t temporaryTailLength = 6; // mkstemp's XXXXXX
} // namespace

bool writeAll(int fd, const char* data, std::size_t size)
{
    std::size_t left = size;
    while (left > 0)
    {
        const auto written = ::write(fd, data, left);
        if (written < 0)
        {
            // An interrupted write took no bytes, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::filesystem::path replacedFile(const std::string& fileName)
{
    std::error_code error;
    const std::filesystem::path path(fileName);
    if (std::filesystem::is_symlink(path, error))
    {
        auto target = std::filesystem::weakly_canonical(path, error);
        if (!error)
            return target;
    }
    return path;
}

bool isTemporaryOf(const std::string& name, const std::string& base)
{
    const std::string prefix = base + temporarySuffix;
    // For base "save", "save.tmp-aB3dE9" passes, while "save.tmp-aB3" fails on its length.
    if (name.size() != prefix.size() + temporaryTailLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t at = prefix.size(); at < name.size(); ++at)
        if (!std::isalnum(static_cast<unsigned char>(name[at])))
            return false;
    return true;
}

Replacement replaceFileContent(const std::filesystem::path& target, const char* data, std::size_t size)
{
    std::string pattern = target.string() + temporarySuffix + std::string(temporaryTailLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return Replacement::NoTemporaryFile;

    // Keep the old file's permissions; a new file gets the usual ones (mkstemp makes it private).
    struct stat old = {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else
    {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The content is synced before the rename, so the new name can't reach the disk ahead of its
    // bytes.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Closed even after a failed step, and a failing close also counts as a failure.
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(name.data(), target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(name.data());
        return Replacement::Failed;
    }
    // Make the rename itself durable; the new content is complete either way.
    auto folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return Replacement::Replaced;
}
