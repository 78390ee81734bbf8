/*
 * Opens a file, checks the descriptor it got and reads it by offset, turning each failure into a
 * FileProblem that the phrase functions can word for a log line. readRegularFile runs the whole
 * path at once: open, size the buffer, read from 0, trim to what came. A RegularFile holds at most
 * one descriptor, with -1 for none, and open must succeed before readAt can give bytes.
 */
#include "base/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

const char* describe(FileProblem problem)
{
    switch (problem)
    {
    case FileProblem::None: return "read";
    case FileProblem::CannotOpen: return "the file could not be opened";
    case FileProblem::NotRegular: return "not a regular file";
    case FileProblem::TooLarge: return "the file is too large";
    case FileProblem::Unreadable: return "the file could not be read";
    }
    return "";
}

std::string refusalSuffix(FileProblem problem, const std::string& why)
{
    return problem == FileProblem::CannotOpen || why.empty() ? std::string() : ": " + why;
}

std::string refusalSuffix(FileProblem problem)
{
    // None is passed on as an empty reason, since its phrase "read" would otherwise end up in the
    // line.
    return refusalSuffix(problem, problem == FileProblem::None ? std::string() : describe(problem));
}

RegularFile::~RegularFile()
{
    if (fd >= 0)
        ::close(fd);
}

FileProblem RegularFile::open(const std::string& path, std::uint64_t maxBytes)
{
    // An earlier file is given up first, even when the new open then fails.
    if (fd >= 0)
        ::close(fd);
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileProblem::CannotOpen;
    struct stat status = {};
    FileProblem problem = FileProblem::None;
    // The checks ask the open descriptor, not the path, so they describe the very file that later
    // reads use.
    if (::fstat(fd, &status) != 0)
        problem = FileProblem::Unreadable;
    else if (!S_ISREG(status.st_mode))
        problem = FileProblem::NotRegular;
    else if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > maxBytes)
        problem = FileProblem::TooLarge;
    if (problem != FileProblem::None)
    {
        ::close(fd);
        fd = -1;
        return problem;
    }
    size = status.st_size;
    return FileProblem::None;
}

std::int64_t RegularFile::readAt(void* data, std::int64_t wanted, std::int64_t offset) const
{
    if (fd < 0 || wanted < 0 || offset < 0)
        return -1;
    auto* bytes = static_cast<char*>(data);
    std::int64_t done = 0;
    while (done < wanted)
    {
        // A short read goes on where it stopped: with 100 wanted and 60 got, the next call asks
        // for 40 at offset + 60.
        const auto got = ::pread(fd, bytes + done, static_cast<std::size_t>(wanted - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        // End of file: the caller gets the shorter count, not an error.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

FileProblem readRegularFile(const std::string& path, std::uint64_t maxBytes, std::vector<char>& contents)
{
    RegularFile file;
    const FileProblem problem = file.open(path, maxBytes);
    if (problem != FileProblem::None)
        return problem;
    contents.resize(static_cast<std::size_t>(file.getSize()));
    const std::int64_t read = file.readAt(contents.data(), file.getSize(), 0);
    if (read < 0)
        return FileProblem::Unreadable;
    // A file that shrank since the open is read as it now is.
    contents.resize(static_cast<std::size_t>(read));
    return FileProblem::None;
}
