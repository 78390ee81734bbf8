#include "settings/SettingsFile.hpp"

#include "base/FileReplacement.hpp"
#include "base/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

namespace
{
// Far above any settings file; a bigger one is not a settings file.
constexpr std::uint64_t maxSettingsBytes = std::uint64_t(16) << 20;
// Editors on some systems start a UTF-8 file with this mark; it is no part of the first line.
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t byteOrderMarkLength = 3;

bool startsWithByteOrderMark(const std::string& text)
{
    return text.compare(0, byteOrderMarkLength, byteOrderMark) == 0;
}

std::optional<std::string> readSettingsText(const std::string& fileName, FileProblem& problem)
{
    std::vector<char> bytes;
    problem = readRegularFile(fileName, maxSettingsBytes, bytes);
    if (problem != FileProblem::None)
        return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

// Calls visit for each line of text as a line-by-line read sees it: no extra line after a final
// line break, and the CRs before a line break dropped (a file converted to CR LF twice has two).
template <class Visit>
void forEachLine(const std::string& text, Visit visit)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        const auto next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        while (end > start && text[end - 1] == '\r')
            --end;
        visit(text.substr(start, end - start));
        start = next;
    }
}

void reportOpenError(const std::string& fileName, const char* purpose)
{
    std::cerr << "Error: Unable to open settings file \"" << fileName << "\" for " << purpose << "!" << std::endl;
}

// A file whose owner took every write bit away is meant to stay as it is, for root too.
bool isReadOnly(const std::filesystem::path& target)
{
    struct stat status = {};
    if (::stat(target.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0;
}

// Where no temporary file can be made (a folder the user may not write), the file itself is
// rewritten, as long as it is a regular file: a FIFO would block, a device would swallow it.
bool writeInPlace(const std::filesystem::path& target, const std::string& text)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::ftruncate(fd, 0) == 0 &&
              writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}
} // namespace

SettingsFile::~SettingsFile()
{
    if (dirty)
        writeFile();
}

bool SettingsFile::isSpace(char c) const { return std::isspace(c, locale); }

std::pair<std::string, std::string> SettingsFile::parseLine(const std::string& line) const
{
    std::size_t position = 0;
    while (position < line.size() && isSpace(line[position]))
        ++position;
    // A comment may be indented: it is a comment all the same, kept as it stands.
    if (position == line.size() || line[position] == '#')
        return {};
    const auto keyStart = position;
    while (position < line.size() && !isSpace(line[position]) && line[position] != '=')
        ++position;
    const auto keyEnd = position;
    while (position < line.size() && (isSpace(line[position]) || line[position] == '='))
        ++position;
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(position)};
}

void SettingsFile::readText(const std::string& fileText)
{
    const std::string text = startsWithByteOrderMark(fileText) ? fileText.substr(byteOrderMarkLength) : fileText;
    forEachLine(text, [this](const std::string& line) {
        auto [key, value] = parseLine(line);
        if (!key.empty())
            entries[std::move(key)] = std::move(value);
    });
}

std::string SettingsFile::rewriteText(const std::optional<std::string>& oldText) const
{
    std::string result;
    const auto append = [&result](const std::string& key, const std::string& value) {
        result += key;
        if (!value.empty())
        {
            result += " = ";
            result += value;
        }
        result += '\n';
    };

    bool marked = false;
    if (!oldText)
        for (const auto& [key, value] : entries)
            append(key, value);
    else
    {
        // The mark stays where the editor put it, outside the first line.
        std::string text = *oldText;
        marked = startsWithByteOrderMark(text);
        if (marked)
            text.erase(0, byteOrderMarkLength);
        forEachLine(text, [&](const std::string& line) {
            const auto [key, value] = parseLine(line);
            if (key.empty())
                append(line, std::string());
            else
            {
                const auto entry = entries.find(key);
                append(key, entry != entries.end() ? entry->second : value);
            }
        });
    }
    // A first key that itself starts with the mark keeps it only behind one more mark, which
    // the next read skips.
    if (marked || startsWithByteOrderMark(result))
        result.insert(0, byteOrderMark);
    return result;
}

bool SettingsFile::readFile()
{
    const auto text = readSettingsText(fileName, problem);
    if (!text)
    {
        reportOpenError(fileName, "reading");
        return false;
    }
    readText(*text);
    dirty = false;
    return true;
}

bool SettingsFile::writeFile()
{
    // Read as at start-up: something swapped in meanwhile (a FIFO, a huge file) is no old text.
    FileProblem oldProblem = FileProblem::None;
    const std::optional<std::string> oldText = readSettingsText(fileName, oldProblem);
    const auto target = replacedFile(fileName);
    // What is there but cannot be read as settings (a FIFO, a device, a huge file swapped in
    // while the game ran) is left alone rather than replaced by a file without its lines.
    const bool unreadable = oldProblem != FileProblem::None && oldProblem != FileProblem::CannotOpen;
    if (fileName.empty() || unreadable || isReadOnly(target))
    {
        reportOpenError(fileName, "writing");
        return false;
    }
    const std::string text = rewriteText(oldText);
    Replacement result = replaceFileContent(target, text.data(), text.size());
    if (result == Replacement::NoTemporaryFile && writeInPlace(target, text))
        result = Replacement::Replaced;
    if (result != Replacement::Replaced)
    {
        reportOpenError(fileName, "writing");
        return false;
    }
    return true;
}

void SettingsFile::removeLeftovers() const
{
    // Named like the file a link points at, beside it, as the rewrite names them.
    const auto target = replacedFile(fileName);
    auto folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string base = target.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (isTemporaryOf(entry->path().filename().string(), base) && entry->is_regular_file(error) &&
            !entry->is_symlink(error))
            std::filesystem::remove(entry->path(), error);
}

void SettingsFile::getString(const std::string& key, std::string& value) const
{
    const auto entry = entries.find(key);
    if (entry != entries.end())
        value = entry->second;
}

void SettingsFile::getBool(const std::string& key, bool& value) const
{
    const auto entry = entries.find(key);
    if (entry != entries.end())
        value = entry->second == "TRUE";
}

void SettingsFile::setInt(const std::string& key, std::uint32_t value)
{
    entries[key] = std::to_string(value);
    dirty = true;
}

void SettingsFile::setString(const std::string& key, const std::string& value)
{
    entries[key] = value;
    dirty = true;
}

void SettingsFile::setBool(const std::string& key, bool value)
{
    entries[key] = value ? "TRUE" : "FALSE";
    dirty = true;
}
