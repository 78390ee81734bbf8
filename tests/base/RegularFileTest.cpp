/*
 * Checks that files are read only if they are regular and within a size limit, and that odd paths
 * are turned down without waiting. A fixture gives each test a fresh folder and a helper to fill
 * it. One test reads whole files through readRegularFile and compares the reported problem; the
 * other keeps a RegularFile open and reads pieces at chosen offsets.
 */
#include "base/RegularFile.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the six X characters, so the pattern has to
        // be a string that can be modified.
        std::string pattern = (fs::temp_directory_path() / "torvane-regular-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the full path. The stream is closed within its statement, so the content is complete
    // when the caller opens the file.
    std::string write(const std::string& name, const std::string& content) const
    {
        const auto path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path folder;
};
} // namespace

TEST_F(RegularFileTest, OnlyRegularFilesWithinTheSizeAreReadAndNothingBlocks)
{
    const auto small = write("small.txt", "twelve bytes");
    const auto fifo = (folder / "fifo").string();
    // Nothing ever opens the pipe for writing, so an ordinary open for reading would not return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto link = (folder / "link").string();
    fs::create_symlink(small, link);

    struct Case
    {
        std::string path;
        // The largest size accepted, in bytes. The small file has 12, so 12 passes and 11 is too
        // few.
        std::uint64_t limit;
        FileProblem problem;
    };
    const Case cases[] = {
        {small, 12, FileProblem::None},
        {link, 12, FileProblem::None}, // a link to a regular file is that file
        {small, 11, FileProblem::TooLarge},
        {(folder / "absent").string(), 100, FileProblem::CannotOpen},
        {folder.string(), 100, FileProblem::NotRegular},
        {fifo, 100, FileProblem::NotRegular}, // no writer: a blocking open would wait for ever
        {"/dev/zero", 100, FileProblem::NotRegular},
    };
    for (const auto& testCase : cases)
    {
        std::vector<char> contents;
        // Timed because a right answer that comes late is a failure too. The steady clock is not
        // moved by changes of the system time.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(readRegularFile(testCase.path, testCase.limit, contents), testCase.problem) << testCase.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << testCase.path;
        if (testCase.problem == FileProblem::None)
        {
            EXPECT_EQ(std::string(contents.begin(), contents.end()), "twelve bytes");
        }
    }
}

TEST_F(RegularFileTest, AnOpenFileReadsPiecesFromAnyOffset)
{
    RegularFile file;
    // The limit equals the file's size, which is still allowed.
    ASSERT_EQ(file.open(write("data", "0123456789"), 10), FileProblem::None);
    EXPECT_EQ(file.getSize(), 10);
    char piece[4] = {};
    EXPECT_EQ(file.readAt(piece, 4, 3), 4);
    EXPECT_EQ(std::string(piece, 4), "3456");
    // Only the bytes at 8 and 9 are left, so a short count comes back rather than an error.
    EXPECT_EQ(file.readAt(piece, 4, 8), 2) << "the end of the file ends the read";
    // A negative offset gives -1, which keeps a failure apart from a read of no bytes.
    EXPECT_EQ(file.readAt(piece, 4, -1), -1);
}
