// Replacing a file's content so that a failure never leaves it half-written: the new bytes go to
// a fresh file beside it, which is renamed over it in one step once it is complete.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

enum class Replacement
{
    Replaced,
    NoTemporaryFile, // nothing was touched: the folder is missing or may not be written
    Failed           // the temporary file could not be written or renamed, and is gone again
};

// Writes size bytes to a fresh file beside target and renames it over target, keeping the old
// file's permissions. Nothing outside the temporary file is touched until the rename.
Replacement replaceFileContent(const std::filesystem::path& target, const char* data, std::size_t size);

// The file a rename must replace: the target of a symbolic link, so the link itself survives.
std::filesystem::path replacedFile(const std::string& fileName);

// Whether name is one of the temporary files replaceFileContent makes for the file named base,
// which an interrupted run may have left behind.
bool isTemporaryOf(const std::string& name, const std::string& base);

// Writes all size bytes to an open file, through interrupted and partial writes.
bool writeAll(int fd, const char* data, std::size_t size);
