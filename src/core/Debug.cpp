/*
 * Formats log lines as time, level, class name and message, and sends them to the log file or to a
 * stream set in its place. The clock can be replaced too; both overrides are looked up on each
 * call, so a change counts from the next line. init opens the file that write falls back on when
 * no stream is set.
 */
#include "core/Debug.hpp"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <memory>
#include <system_error>
#include <typeinfo>

std::string Debug::logDirectory = "../logs/";
std::ofstream Debug::logFile;

namespace
{
Debug::Clock& clockOverride()
{
    // A local static is built on first use, so it is ready even for a call made during another
    // file's static initialisation.
    static Debug::Clock clock;
    return clock;
}

std::ostream*& outputOverride()
{
    static std::ostream* output = nullptr;
    return output;
}

std::string twoDigits(int value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    return buffer;
}
} // namespace

namespace detail
{
std::string bareClassName(const char* mangledName)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter; a name it cannot
    // demangle is used as given.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangledName;
    while (!name.empty() && (name.back() == '*' || name.back() == ' '))
        name.pop_back();
    // Template arguments go before the scope is cut, as they may hold "::" themselves:
    // ns::Box<ns::Item>* becomes ns::Box<ns::Item>, then ns::Box, then Box.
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
    const std::tm time = Debug::now();
    std::string line = "[" + twoDigits(time.tm_hour) + ":" + twoDigits(time.tm_min) + ":" + twoDigits(time.tm_sec) + "]";
    switch (level)
    {
    case Info: line += "[INFO]"; break;
    case Warning: line += "[WARNING]"; break;
    case Error: line += "[ERROR]"; break;
    default: break;
    }
    return line + "[" + className + "]" + message;
}
} // namespace detail

bool Debug::init()
{
    // A plain file where the folder should be makes create_directories fail; that is a
    // failed start, not an exception.
    std::error_code error;
    const std::filesystem::path folder(logDirectory);
    if (!std::filesystem::is_directory(folder, error))
    {
        std::filesystem::create_directories(folder, error);
        if (error)
            return false;
    }
    // From here on logDirectory holds the path of the log file, no longer the folder. The two are
    // joined as plain text, so the folder must end in a slash.
    logDirectory += "Release.log";
    logFile.open(logDirectory, std::ios::out | std::ios::trunc);
    if (!logFile.is_open())
        return false;
    log<Debug>("Loaded log file", Info);
    return true;
}

void Debug::close()
{
    if (logFile.is_open())
        logFile.close();
}

void Debug::setClock(Clock clock) { clockOverride() = std::move(clock); }

void Debug::setOutput(std::ostream* output) { outputOverride() = output; }

std::tm Debug::now()
{
    if (clockOverride())
        return clockOverride()();
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local struct, not the one that localtime shares between calls.
    localtime_r(&seconds, &local);
    return local;
}

void Debug::write(const std::string& line)
{
    std::ostream* output = outputOverride();
    if (output)
        *output << line << '\n';
    else
        logFile << line << '\n';
}
