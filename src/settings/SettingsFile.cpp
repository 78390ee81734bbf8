#include "settings/SettingsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{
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

bool writeAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0)
    {
        const auto written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The file a rename must replace: the target of a symbolic link, so the link itself survives.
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

// Writes text to a fresh file beside target and renames it over target. Nothing outside the
// temporary file is touched until the rename, which replaces the old file in one step.
bool replaceFileContent(const std::filesystem::path& target, const std::string& text)
{
    std::string pattern = target.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;

    // Keep the old file's permissions; a new file gets the usual ones (mkstemp makes it private).
    struct stat old = {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(name.data(), target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(name.data());
        return false;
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
    return true;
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
    if (line.empty() || line[0] == '#')
        return {};
    std::size_t position = 0;
    while (position < line.size() && isSpace(line[position]))
        ++position;
    const auto keyStart = position;
    while (position < line.size() && !isSpace(line[position]) && line[position] != '=')
        ++position;
    const auto keyEnd = position;
    while (position < line.size() && (isSpace(line[position]) || line[position] == '='))
        ++position;
    return {line.substr(keyStart, keyEnd - keyStart), line.substr(position)};
}

void SettingsFile::readText(const std::string& text)
{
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

    if (!oldText)
    {
        for (const auto& [key, value] : entries)
            append(key, value);
        return result;
    }
    forEachLine(*oldText, [&](const std::string& line) {
        const auto [key, value] = parseLine(line);
        if (key.empty())
            append(line, std::string());
        else
        {
            const auto entry = entries.find(key);
            append(key, entry != entries.end() ? entry->second : value);
        }
    });
    return result;
}

bool SettingsFile::readFile()
{
    std::error_code error;
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    if (!file || std::filesystem::is_directory(fileName, error))
    {
        reportOpenError(fileName, "reading");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        reportOpenError(fileName, "reading");
        return false;
    }
    readText(text);
    dirty = false;
    return true;
}

bool SettingsFile::writeFile()
{
    std::optional<std::string> oldText;
    {
        std::ifstream file(fileName, std::ios::in | std::ios::binary);
        if (file)
            oldText.emplace((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    if (fileName.empty() || !replaceFileContent(replacedFile(fileName), rewriteText(oldText)))
    {
        reportOpenError(fileName, "writing");
        return false;
    }
    return true;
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

void SettingsFile::setBool(const std::string& key, bool value)
{
    entries[key] = value ? "TRUE" : "FALSE";
    dirty = true;
}
