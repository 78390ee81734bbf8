// A key/value text file that keeps its own lines when rewritten: comments, empty lines and the
// order stay, every setting line becomes "key = value". The rules work on strings (parseLine,
// rewriteText); readFile and writeFile are the thin file-system edge around them.
#pragma once

#include <cstdint>
#include <locale>
#include <map>
#include <optional>
#include <string>
#include <utility>

class SettingsFile
{
public:
    // Ordered byte-wise by key, as a rewrite of a vanished file lists them.
    using Entries = std::map<std::string, std::string>;

    SettingsFile() = default;
    // Writes the file when a change was never written.
    ~SettingsFile();
    // One owner per file, so a destroyed copy cannot write behind another's back.
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Reads every "key value" line into the entries (a later line wins); false with one
    // standard-error line when the file cannot be opened.
    bool readFile();
    // Rewrites the file from the entries through a temporary file renamed over it, so the
    // old file survives any failure; false with one standard-error line when it cannot be written.
    bool writeFile();

    void getString(const std::string& key, std::string& value) const;
    void getBool(const std::string& key, bool& value) const;
    void setInt(const std::string& key, std::uint32_t value);
    void setBool(const std::string& key, bool value);

    // Key and value of one line; an empty key for an empty line or one starting with "#".
    std::pair<std::string, std::string> parseLine(const std::string& line) const;
    // Adds every setting line of a file's text to the entries.
    void readText(const std::string& text);
    // The text writeFile puts on disk: the old file's text with its setting lines refreshed from
    // the entries, or every entry in key order when there is no old file.
    std::string rewriteText(const std::optional<std::string>& oldText) const;

    void clear() { entries.clear(); }
    const Entries& getEntries() const { return entries; }
    bool isDirty() const { return dirty; }
    void setDirty(bool value) { dirty = value; }
    const std::string& getFileName() const { return fileName; }
    void setFileName(std::string name) { fileName = std::move(name); }

private:
    bool isSpace(char c) const;

    bool dirty = false;
    std::string fileName;
    Entries entries;
    std::locale locale;
};
