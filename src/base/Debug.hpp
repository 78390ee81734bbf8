// The program's one log: a text file rewritten on every run, one line per event,
// stamped with the local time, a level tag and the bare name of the class that logged.
// Warning and Error lines reach the file at once; the others wait in the stream's buffer.
// Depends on the standard library only. The clock and the output stream are seams for tests.
#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

enum LogLevel
{
    Info = 0,
    Warning = 1,
    Error = 2
};

namespace detail
{
// "GameObjectManager" from the compiler's name for a pointer to the class (which works for
// classes only declared), with the pointer mark, namespaces and template arguments cut off.
std::string bareClassName(const char* mangledName);
std::string formatLogLine(const std::string& className, const std::string& message, int level);
// Worked out once per class: demangling costs more than the rest of a line.
template <class T>
const std::string& classNameOf()
{
    static const std::string name = bareClassName(typeid(T*).name());
    return name;
}
} // namespace detail

class Debug
{
public:
    using Clock = std::function<std::tm()>;

    static bool init();

    template <class T>
    static void log(const std::string& message, int level)
    {
        const std::string_view text(message);
        writeLine(detail::classNameOf<T>(), level, &text, 1);
    }

    // The same line as log with the message given in pieces, joined without a string of its own:
    // a reaction that logs in every physics step then allocates nothing.
    template <class T, class... Pieces>
    static void logPieces(int level, const Pieces&... pieces)
    {
        const std::string_view parts[] = {std::string_view(pieces)...};
        writeLine(detail::classNameOf<T>(), level, parts, sizeof...(Pieces));
    }

    template <class T>
    static std::string formatLine(const std::string& message, int level)
    {
        return detail::formatLogLine(detail::classNameOf<T>(), message, level);
    }

    // Closes the log at shut-down; a failed close leaves the stream in its fail state.
    static void close();

    // Test seams: the local time used for stamps (nullptr restores the real clock), and
    // a stream that receives the lines instead of the log file (nullptr restores the file).
    static void setClock(Clock clock);
    static void setOutput(std::ostream* output);
    // The same line said more than this many times within one second is written that many
    // times and then summarised once, as "... and N more like it"; 0 writes every one. A flood
    // of one contact between stacked players would otherwise write hundreds of megabytes; a
    // pair of players touching through a whole second says it 60 times.
    static void setRepeatLimit(std::uint64_t perSecond);
    static constexpr std::uint64_t defaultRepeatLimit = 1000;
    static std::tm now();

    // The log's name in logDirectory.
    static constexpr const char* logFileName = "Release.log";
    static std::string logDirectory;
    static std::ofstream logFile;

private:
    // Builds the line in a buffer kept between calls and writes it.
    static void writeLine(const std::string& className, int level, const std::string_view* pieces, std::size_t count);
};
