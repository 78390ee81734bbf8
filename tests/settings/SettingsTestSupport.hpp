// A fresh temporary folder per test, file helpers and a capture of the standard error stream.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

class SettingsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id, suite and test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() / ("torvane-settings-" + std::to_string(::getpid()) + "-" +
                                                           test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static void writeText(const std::string& file, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // when the caller goes on. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readText(const std::string& file)
    {
        std::ifstream stream(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    }
    // Names of the files in the folder, to see that no temporary file was left behind.
    std::vector<std::string> folderContent() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

class StandardErrorCapture
{
public:
    StandardErrorCapture() : saved(std::cerr.rdbuf(stream.rdbuf())) {}
    // Runs before the members are destroyed, so std::cerr never points at a dead buffer.
    ~StandardErrorCapture() { std::cerr.rdbuf(saved); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string text() const { return stream.str(); }

private:
    // Must stay declared before saved: members are initialised in declaration order, and saved's
    // initialiser already uses this stream's buffer.
    std::ostringstream stream;
    std::streambuf* saved;
};
