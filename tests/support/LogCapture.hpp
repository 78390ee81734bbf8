// Collects the log lines written while it lives, with the clock fixed at 12:00:00 and every
// repeat written (all of a test's lines fall in that one second).
#pragma once

#include "base/Debug.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture()
    {
        Debug::setOutput(&stream);
        Debug::setRepeatLimit(0);
        Debug::setClock([] {
            std::tm time{};
            time.tm_hour = 12;
            return time;
        });
    }
    ~LogCapture()
    {
        Debug::setOutput(nullptr);
        Debug::setClock(nullptr);
        Debug::setRepeatLimit(Debug::defaultRepeatLimit);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream input(stream.str());
        for (std::string line; std::getline(input, line);)
            result.push_back(line);
        return result;
    }

    // Lines without their "[hh:mm:ss]" stamp, for comparing texts.
    std::vector<std::string> messages() const
    {
        auto result = lines();
        for (auto& line : result)
            line.erase(0, 10);
        return result;
    }

    bool contains(const std::string& text) const
    {
        const auto all = lines();
        return std::any_of(all.begin(), all.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    void clear() { stream.str(""); }

private:
    std::ostringstream stream;
};
