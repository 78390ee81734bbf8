// What the fuzz targets share: a failed property aborts (the fuzzer then keeps the input),
// the log goes nowhere, and inputs that must be files get one private scratch file.
#pragma once

#include "base/Debug.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace fuzz
{
inline void check(bool condition, const char* what, const std::string& detail = std::string())
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz property failed: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// Swallows the log lines; a fuzz run would otherwise print millions.
inline void discardLog()
{
    static std::ostream nowhere(nullptr);
    Debug::setOutput(&nowhere);
}

// This process's scratch file in the temporary folder (tools/fuzz.sh points TMPDIR at a
// memory-backed folder of its own and removes it afterwards). The first call names it.
inline const std::string& scratchFile(const std::string& name = std::string())
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("torvane-fuzz-" + std::to_string(::getpid()) + "-" + name)).string();
    // The fuzzer often ends with _Exit, which skips this; a manual replay does not.
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

// Writes the input to the scratch file, for code under test that reads files.
inline const std::string& writeScratchFile(const char* data, std::size_t size)
{
    const auto& path = scratchFile();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
    check(static_cast<bool>(file), "could not write the scratch file", path);
    return path;
}
} // namespace fuzz
