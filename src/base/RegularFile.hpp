// Files from outside the program, opened so that they cannot hang or swamp it: without blocking
// (a FIFO or a device named where a file belongs would otherwise stall the open or the read),
// accepted only when they are regular files, and read only up to a size the caller names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class FileProblem
{
    None,
    CannotOpen, // missing, unreadable, or a FIFO or device that refused a non-blocking open
    NotRegular, // a directory, FIFO, socket or device
    TooLarge,
    Unreadable // opened, but the read failed
};

// A phrase completing "Couldn't load ... at: path: ", for log lines.
const char* describe(FileProblem problem);

// What a "Couldn't load ... at: path" line adds for a refused file: ": " and why (the problem's
// own phrase when why is not given). Nothing for a missing file, the common case, whose line
// stays as it always was, nor when there is no reason to give.
std::string refusalSuffix(FileProblem problem, const std::string& why);
std::string refusalSuffix(FileProblem problem);

// The whole file, when it is a regular file of at most maxBytes.
FileProblem readRegularFile(const std::string& path, std::uint64_t maxBytes, std::vector<char>& contents);

// An open regular file of at most maxBytes, read piece by piece (music is streamed, not read
// whole). Closed on destruction.
class RegularFile
{
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    FileProblem open(const std::string& path, std::uint64_t maxBytes);
    // Up to size bytes from offset; -1 on a failed read.
    std::int64_t readAt(void* data, std::int64_t size, std::int64_t offset) const;
    std::int64_t getSize() const { return size; }

private:
    int fd = -1;
    std::int64_t size = 0;
};
