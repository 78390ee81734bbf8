#include "base/Debug.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>
#include <typeinfo>
#include <unordered_map>

std::string Debug::logDirectory = "../logs/";
std::ofstream Debug::logFile;

namespace
{
Debug::Clock& clockOverride()
{
    static Debug::Clock clock;
    return clock;
}

std::ostream*& outputOverride()
{
    static std::ostream* output = nullptr;
    return output;
}

// "%02d", as the stamp has always been written, without a format call for the usual values.
void appendTwoDigits(std::string& line, int value)
{
    if (value >= 0 && value < 100)
    {
        line += static_cast<char>('0' + value / 10);
        line += static_cast<char>('0' + value % 10);
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    line += buffer;
}

void appendStamp(std::string& line, const std::tm& time)
{
    line += '[';
    appendTwoDigits(line, time.tm_hour);
    line += ':';
    appendTwoDigits(line, time.tm_min);
    line += ':';
    appendTwoDigits(line, time.tm_sec);
    line += ']';
}

// The real clock's stamp, converted to local time once per second: a busy step logs many lines
// within one second, and the conversion reads the time zone each time.
void appendRealStamp(std::string& line)
{
    static std::time_t stampedSecond = -1;
    static std::string stamp;
    const std::time_t seconds = std::time(nullptr);
    if (seconds != stampedSecond)
    {
        std::tm local{};
        localtime_r(&seconds, &local);
        stamp.clear();
        appendStamp(stamp, local);
        stampedSecond = seconds;
    }
    line += stamp;
}

constexpr std::size_t stampLength = 10; // "[hh:mm:ss]"
constexpr std::size_t maxCountedLines = 4096;

// How often each line (past its stamp) was said within the second of `stamp`, and how often it
// may be (0: always).
struct Repeats
{
    std::string stamp;
    std::unordered_map<std::string, std::uint64_t> counts;
    std::uint64_t limit = Debug::defaultRepeatLimit;
};

Repeats& repeats()
{
    static Repeats instance;
    return instance;
}

// One line for each that was said more than the cap allows in the second gone by.
void summariseRepeats(std::ostream& stream)
{
    Repeats& said = repeats();
    for (auto& [text, count] : said.counts)
    {
        if (said.limit != 0 && count > said.limit)
        {
            const std::string summary = said.stamp + text + " ... and " + std::to_string(count - said.limit) +
                                        " more like it\n";
            stream.write(summary.data(), static_cast<std::streamsize>(summary.size()));
        }
        count = 0;
    }
    // The lines of a steady game come back every second: their entries stay, so counting them
    // allocates nothing, unless many different lines have piled up.
    if (said.counts.size() > maxCountedLines)
        said.counts.clear();
}

// Whether the line goes to the stream: true until it has been said the cap's number of times
// within its second.
bool countRepeat(const std::string& line, std::ostream& stream)
{
    Repeats& said = repeats();
    if (said.limit == 0)
        return true;
    const std::size_t split = std::min(stampLength, line.size());
    if (line.compare(0, split, said.stamp) != 0)
    {
        summariseRepeats(stream);
        said.stamp.assign(line, 0, split);
    }
    // Without the newline: the summary goes on after the text. Kept in place, so that a line
    // said before allocates nothing.
    static std::string text;
    text.assign(line, split, line.size() - split - 1);
    const auto found = said.counts.find(text);
    if (found == said.counts.end())
    {
        said.counts.emplace(text, 1);
        return true;
    }
    return ++found->second <= said.limit;
}

void appendLevel(std::string& line, int level)
{
    switch (level)
    {
    case Info: line += "[INFO]"; break;
    case Warning: line += "[WARNING]"; break;
    case Error: line += "[ERROR]"; break;
    default: break;
    }
}

void appendLine(std::string& line, const std::string& className, int level, const std::string_view* pieces,
                std::size_t count)
{
    if (clockOverride())
        appendStamp(line, clockOverride()());
    else
        appendRealStamp(line);
    appendLevel(line, level);
    line += '[';
    line += className;
    line += ']';
    for (std::size_t i = 0; i < count; ++i)
        line += pieces[i];
}
} // namespace

namespace detail
{
std::string bareClassName(const char* mangledName)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangledName;
    while (!name.empty() && (name.back() == '*' || name.back() == ' '))
        name.pop_back();
    const auto templateStart = name.find('<');
    if (templateStart != std::string::npos)
        name.erase(templateStart);
    const auto scope = name.rfind("::");
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

std::string formatLogLine(const std::string& className, const std::string& message, int level)
{
    std::string line;
    const std::string_view text(message);
    appendLine(line, className, level, &text, 1);
    return line;
}
} // namespace detail

bool Debug::init()
{
    // A plain file where the folder should be makes create_directories fail; that is a
    // failed start, not an exception.
    std::error_code error;
    const std::filesystem::path folder(logDirectory);
    // Nothing is logged yet, so a failure here is told on standard error.
    if (!std::filesystem::is_directory(folder, error))
    {
        std::filesystem::create_directories(folder, error);
        if (error)
        {
            std::cerr << "Error: Unable to make the log folder \"" << logDirectory << "\": " << error.message()
                      << std::endl;
            return false;
        }
    }
    logDirectory += logFileName;
    // Opened without blocking first: a FIFO put where the log belongs would hang the stream's
    // own open, and anything but a regular file is not a log.
    const int fd = ::open(logDirectory.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    // A FIFO without a reader refuses a non-blocking open for writing.
    if (fd < 0 && errno != ENXIO)
    {
        std::cerr << "Error: Unable to open log file \"" << logDirectory << "\": " << std::strerror(errno) << std::endl;
        return false;
    }
    struct stat status = {};
    const bool regular = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (fd >= 0)
        ::close(fd);
    if (!regular)
    {
        std::cerr << "Error: Unable to open log file \"" << logDirectory << "\": not a regular file" << std::endl;
        return false;
    }
    logFile.open(logDirectory, std::ios::out | std::ios::trunc);
    if (!logFile.is_open())
    {
        std::cerr << "Error: Unable to open log file \"" << logDirectory << "\"" << std::endl;
        return false;
    }
    log<Debug>("Loaded log file", Info);
    return true;
}

void Debug::close()
{
    if (logFile.is_open())
    {
        summariseRepeats(logFile);
        logFile.close();
    }
}

void Debug::setClock(Clock clock) { clockOverride() = std::move(clock); }

void Debug::setOutput(std::ostream* output) { outputOverride() = output; }

void Debug::setRepeatLimit(std::uint64_t perSecond)
{
    Repeats& said = repeats();
    said.counts.clear();
    said.stamp.clear();
    said.limit = perSecond;
}

std::tm Debug::now()
{
    if (clockOverride())
        return clockOverride()();
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

void Debug::writeLine(const std::string& className, int level, const std::string_view* pieces, std::size_t count)
{
    // Main thread only, like everything that logs; the capacity stays, so lines stop allocating.
    static std::string line;
    line.clear();
    appendLine(line, className, level, pieces, count);
    line += '\n';
    std::ostream* output = outputOverride();
    std::ostream& stream = output ? *output : logFile;
    if (!countRepeat(line, stream))
        return;
    stream.write(line.data(), static_cast<std::streamsize>(line.size()));
    // A warning or an error may be the last thing the game says before it is killed; the rest
    // waits in the buffer, which a busy frame fills with many lines.
    if (level == Warning || level == Error)
        stream.flush();
}
