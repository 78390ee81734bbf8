// A key/value text file that keeps its own lines when rewritten: comments, empty lines and the
// order stay, every setting line becomes "key = value". The rules work on strings (parseLine,
// rewriteText); readFile and writeFile are the thin file-system edge around them.
#pragma once

#include "base/RegularFile.hpp"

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
    // standard-error line when the file cannot be opened or is not a regular file of at most
    // 16 MiB (getProblem says which). Opened without blocking, so a FIFO cannot stall it.
    bool readFile();
    FileProblem getProblem() const { return problem; }
    // Rewrites the file from the entries through a temporary file renamed over it, so the
    // old file survives any failure; where no temporary file can be made, in place. False with
    // one standard-error line when it cannot be written, or when it is read-only (no write bit),
    // which leaves it as it is.
    bool writeFile();
    // Removes the temporary files an interrupted rewrite of an earlier run left beside the file.
    void removeLeftovers() const;

    void getString(const std::string& key, std::string& value) const;
    void getBool(const std::string& key, bool& value) const;
    void setInt(const std::string& key, std::uint32_t value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    // Key and value of one line; an empty key for an empty line or one starting with "#".
    std::pair<std::string, std::string> parseLine(const std::string& line) const;
    // Adds every setting line of a file's text to the entries; a UTF-8 byte-order mark at the
    // start is skipped (and rewriteText puts it back).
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
    FileProblem problem = FileProblem::None;
    std::string fileName;
    Entries entries;
    std::locale locale;
};
