/*
 * Checks how settings text becomes keys and values, and how changed values go back into the file
 * without disturbing its comments, line order or permissions. Entries come in through readText()
 * or readFile(), setters change them and mark the object dirty, rewriteText() merges them into the
 * text found on disk, and writeFile() stores the result. A dirty object writes itself when
 * destroyed, so tests call setDirty(false) to keep the destructor from writing again. The disk
 * tests also look at what is left in the folder, since a write may go through a temporary file
 * there.
 */
#include "SettingsTestSupport.hpp"
#include "settings/SettingsFile.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>

namespace
{
struct LineCase
{
    std::string line;
    std::string key;
    std::string value;
};
} // namespace

TEST(SettingsFileLines, SplitsKeyAndValue)
{
    // A run of blanks and = signs parts key from value, so width == 1280 gives 1280. The run ends
    // at the first other character: a=b=c gives a and b=c, and blanks inside or after the value
    // stay. The last case states its length, 6, because the string would otherwise stop at the
    // zero byte.
    const LineCase cases[] = {
        {"fps=30", "fps", "30"},
        {"width = 1280", "width", "1280"},
        {"width == 1280", "width", "1280"},
        {" \t width\t =\v= \f1280", "width", "1280"},
        {"width = 1280px", "width", "1280px"},
        {"title = a  b \t ", "title", "a  b \t "},
        {"a=b=c", "a", "b=c"},
        {"fps", "fps", ""},
        {"fps =  ", "fps", ""},
        // A comment starts with '#' after any indentation.
        {"# comment", "", ""},
        {"#fps=30", "", ""},
        {"  # note", "", ""},
        {"\t#fps = 30", "", ""},
        {"", "", ""},
        {"   \t", "", ""},
        {"= 5", "", "5"},
        {std::string("k = \0\xff", 6), "k", std::string("\0\xff", 2)},
    };
    const SettingsFile file;
    for (const auto& c : cases)
    {
        const auto [key, value] = file.parseLine(c.line);
        EXPECT_EQ(key, c.key) << '"' << c.line << '"';
        EXPECT_EQ(value, c.value) << '"' << c.line << '"';
    }
}

TEST(SettingsFileLines, ReadTextSkipsCommentsAndLetsTheLaterDuplicateWin)
{
    SettingsFile file;
    // The carriage returns are dropped, and = x is left out because its key is empty. last=1
    // counts although no line break follows it.
    file.readText("# c\r\nvolume = 10\r\n\r\n  # note\nvolume=20\n= x\nlast=1");
    const SettingsFile::Entries expected = {{"last", "1"}, {"volume", "20"}};
    EXPECT_EQ(file.getEntries(), expected);
}

TEST(SettingsFileLines, GettersLeaveTheOutValueAloneForAMissingKey)
{
    SettingsFile file;
    // TRUE in capitals reads as true, but true in small letters reads as false.
    file.readText("on = TRUE\noff = true\nname = W\n");
    std::string name = "before";
    file.getString("missing", name);
    EXPECT_EQ(name, "before");
    file.getString("name", name);
    EXPECT_EQ(name, "W");
    bool flag = true;
    file.getBool("missing", flag);
    EXPECT_TRUE(flag);
    file.getBool("off", flag);
    EXPECT_FALSE(flag);
    file.getBool("on", flag);
    EXPECT_TRUE(flag);
    // Reading text is no change to be saved; setting a value is.
    EXPECT_FALSE(file.isDirty());
    // The largest unsigned 32-bit number, which a signed conversion on the way would turn into -1.
    file.setInt("n", 4294967295u);
    EXPECT_TRUE(file.isDirty());
    file.getString("n", name);
    EXPECT_EQ(name, "4294967295");
}

namespace
{
struct RewriteCase
{
    const char* what;
    std::string loaded;                // the text the entries were read from
    // No file and an empty file differ: the first gets all entries, the second stays empty.
    std::optional<std::string> onDisk; // the file's text when it is rewritten
    std::string expected;
};
} // namespace

TEST(SettingsFileRewrite, KeepsTheFileLinesAndRefreshesTheirValues)
{
    // fullscreen has no = sign and is split at its blanks. The rewrite gives it the new value and
    // an = sign and drops its carriage return, while comments and blank lines come out as they
    // were.
    const std::string commented = "# top\n\nfps=30\n  # note\nfullscreen   FALSE\r\n\t\nwidth==1280\n";
    // fps and fullscreen are set in each case, yet a file with just width=5 stays at one line, and
    // a key with two lines gets the new value in both. extra and bare were not among the loaded
    // entries, so they keep what the disk text gives them.
    const RewriteCase cases[] = {
        {"comments, empty lines and tight lines", commented, commented,
         "# top\n\nfps = 60\n  # note\nfullscreen = TRUE\n\t\nwidth = 1280\n"},
        {"duplicate keys", "fps=1\nfps=2\n", "fps=1\nfps=2\n", "fps = 60\nfps = 60\n"},
        {"a missing line is not added", "width=5\n", "width=5\n", "width = 5\n"},
        {"a deleted file lists every entry sorted, without comments", "# c\nwidth=5\nplayer1.up=W\nplayers=2\n",
         std::nullopt, "fps = 60\nfullscreen = TRUE\nplayer1.up = W\nplayers = 2\nwidth = 5\n"},
        {"lines added on disk keep their values", "fps=1\n", "fps=1\nextra = x y \nbare\n",
         "fps = 60\nextra = x y \nbare\n"},
        {"an empty value is written as the key alone", "name =\n", "name =\n", "name\n"},
        {"a last line without a line break", "fps=1", "fps=1", "fps = 60\n"},
        {"an empty file stays empty", "", "", ""},
    };
    for (const auto& c : cases)
    {
        SettingsFile file;
        file.readText(c.loaded);
        file.setInt("fps", 60);
        file.setBool("fullscreen", true);
        EXPECT_EQ(file.rewriteText(c.onDisk), c.expected) << c.what;
        // This object has no file name, so its destructor must not try to write the changes.
        file.setDirty(false);
    }
}

class SettingsFileDisk : public SettingsFolder
{
protected:
    // Writes text to the named file and reads it into file.
    static bool readFrom(SettingsFile& file, const std::string& name, const std::string& text)
    {
        writeText(name, text);
        file.setFileName(name);
        return file.readFile();
    }
};

TEST_F(SettingsFileDisk, ReadingAMissingFileFailsWithOneStandardErrorLine)
{
    // A folder exists under its name but cannot be read as a file, so it has to fail like a
    // missing one.
    for (const auto& name : {path("missing.txt"), folder.string()})
    {
        StandardErrorCapture error;
        SettingsFile file;
        file.setFileName(name);
        EXPECT_FALSE(file.readFile());
        EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + name + "\" for reading!\n");
    }
}

TEST_F(SettingsFileDisk, WriteFileReplacesTheFileWithTheRewrite)
{
    const auto name = path("settings.txt");
    const std::string original = "# keep\nfps=30\nwidth = 1\n";
    SettingsFile file;
    ASSERT_TRUE(readFrom(file, name, original));
    // Mode 0640. The group bit would be lost if the replacement were private to its owner, so the
    // old mode has to be carried over.
    std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    file.setInt("fps", 144);
    const auto expected = file.rewriteText(original);

    ASSERT_TRUE(file.writeFile());
    EXPECT_EQ(readText(name), expected);
    EXPECT_EQ(readText(name), "# keep\nfps = 144\nwidth = 1\n");
    EXPECT_EQ(folderContent(), std::vector<std::string>{"settings.txt"});
    EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    file.setDirty(false);
}

TEST_F(SettingsFileDisk, WritingThroughALinkKeepsTheLink)
{
    const auto target = path("real.txt");
    const auto link = path("settings.txt");
    writeText(target, "fps=1\n");
    // Renaming a new file onto the link's own path would replace the link and leave real.txt at
    // fps=1, so the write has to reach the target.
    std::filesystem::create_symlink(target, link);
    SettingsFile file;
    file.setFileName(link);
    ASSERT_TRUE(file.readFile());
    file.setInt("fps", 2);
    ASSERT_TRUE(file.writeFile());
    file.setDirty(false);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readText(target), "fps = 2\n");
}

TEST_F(SettingsFileDisk, AFolderThatIsAPlainFileFailsTheWrite)
{
    writeText(path("config"), "not a folder");
    // config is a plain file, so no path can lead through it.
    const auto name = path("config") + "/settings.txt";
    StandardErrorCapture error;
    SettingsFile file;
    file.setFileName(name);
    file.setInt("fps", 60);
    EXPECT_FALSE(file.writeFile());
    EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + name + "\" for writing!\n");
    EXPECT_EQ(readText(path("config")), "not a folder");
    file.setDirty(false);
}

// A write cut short (a full disk, here a file-size limit) must leave the old file as it was.
TEST_F(SettingsFileDisk, AFailedWriteKeepsTheOldFileByteForByte)
{
    const auto name = path("settings.txt");
    const std::string original = "# mine\nfps=30\n";
    SettingsFile file;
    ASSERT_TRUE(readFrom(file, name, original));
    file.setInt("fps", 60);
    // This value of 65536 nines is far over the 4096-byte limit set below, so the write is cut
    // off. It comes after setInt() so that it replaces the 60.
    file.readText("fps = " + std::string(1 << 16, '9') + "\n");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // The hard limit stays, which lets the process raise the soft one again afterwards.
    small.rlim_cur = 4096;
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = true;
    // Kept for checks after the limit is lifted, so the test's own output is not held to 4096
    // bytes.
    std::string error;
    {
        StandardErrorCapture capture;
        written = file.writeFile();
        error = capture.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Error: Unable to open settings file \"" + name + "\" for writing!\n");
    EXPECT_EQ(readText(name), original);
    EXPECT_EQ(folderContent(), std::vector<std::string>{"settings.txt"});
    file.setDirty(false);
}

TEST_F(SettingsFileDisk, DestroyingWritesOnlyUnwrittenChanges)
{
    const auto name = path("settings.txt");
    {
        SettingsFile file;
        ASSERT_TRUE(readFrom(file, name, "fps=30\n"));
    }
    // Still without blanks around the = sign: a rewrite would have made it fps = 30.
    EXPECT_EQ(readText(name), "fps=30\n");
    {
        SettingsFile file;
        ASSERT_TRUE(readFrom(file, name, "fps=30\n"));
        file.setBool("fullscreen", true);
        file.setInt("fps", 75);
    }
    // fullscreen has no line in the file, so it is not added.
    EXPECT_EQ(readText(name), "fps = 75\n");
}

TEST_F(SettingsFileDisk, OnlyARegularFileIsReadAndNothingBlocksOnTheWay)
{
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so the
    // kind of file has to be settled before its contents are read. The device sits behind a link,
    // so the target's kind counts.
    const auto fifo = path("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = path("zero.txt");
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto huge = path("huge.txt");
    // One byte more than 16 MiB.
    writeText(huge, std::string((16 << 20) + 1, '#'));
    for (const auto& [name, problem] :
         {std::pair{fifo, FileProblem::NotRegular}, std::pair{zero, FileProblem::NotRegular},
          std::pair{huge, FileProblem::TooLarge}})
    {
        StandardErrorCapture error;
        SettingsFile file;
        file.setFileName(name);
        EXPECT_FALSE(file.readFile()) << name;
        // Standard error says the same for all three; getProblem() tells them apart.
        EXPECT_EQ(file.getProblem(), problem) << name;
        EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + name + "\" for reading!\n");
    }
}

// Some editors start a UTF-8 file with a byte-order mark; it belongs to no line.
TEST_F(SettingsFileDisk, AByteOrderMarkIsSkippedAndKept)
{
    const auto name = path("settings.txt");
    for (const std::string& firstLine : {std::string("fps=30"), std::string("# a comment")})
    {
        SettingsFile file;
        ASSERT_TRUE(readFrom(file, name, "\xEF\xBB\xBF" + firstLine + "\nwidth=1\n"));
        // Left in, the mark would become part of the key fps, or hide the # so that the comment
        // was taken for a setting.
        const SettingsFile::Entries expected = firstLine == "fps=30"
                                                   ? SettingsFile::Entries{{"fps", "30"}, {"width", "1"}}
                                                   : SettingsFile::Entries{{"width", "1"}};
        EXPECT_EQ(file.getEntries(), expected) << firstLine;
        file.setInt("width", 2);
        ASSERT_TRUE(file.writeFile());
        file.setDirty(false);
        const std::string rewritten = firstLine == "fps=30" ? "fps = 30" : firstLine;
        EXPECT_EQ(readText(name), "\xEF\xBB\xBF" + rewritten + "\nwidth = 2\n");
    }
}

TEST_F(SettingsFileDisk, LeftoversOfAnInterruptedRewriteAreRemovedAndNothingElse)
{
    const auto name = path("settings.txt");
    writeText(name, "fps=30\n");
    // A leftover is the file's own name, then .tmp- and six characters. short has five and
    // toolong1 eight, and other.txt is a different file, so those stay.
    for (const char* other : {"settings.txt.tmp-a1B2c3", "settings.txt.tmp-ZZZZZZ"})
        writeText(path(other), "fps = 1\n");
    for (const char* kept : {"settings.txt.tmp-short", "settings.txt.tmp-toolong1", "other.txt.tmp-a1B2c3", "notes"})
        writeText(path(kept), "mine");
    SettingsFile file;
    file.setFileName(name);
    file.removeLeftovers();
    EXPECT_EQ(folderContent(), (std::vector<std::string>{"notes", "other.txt.tmp-a1B2c3", "settings.txt",
                                                         "settings.txt.tmp-short", "settings.txt.tmp-toolong1"}));
}

TEST_F(SettingsFileDisk, SomethingSwappedInThatIsNoFileIsLeftAlone)
{
    const auto name = path("settings.txt");
    SettingsFile file;
    ASSERT_TRUE(readFrom(file, name, "fps=30\n"));
    std::filesystem::remove(name);
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    file.setInt("fps", 60);
    StandardErrorCapture error;
    EXPECT_FALSE(file.writeFile()) << "reading the FIFO's old text must neither block nor replace it";
    file.setDirty(false);
    EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + name + "\" for writing!\n");
    EXPECT_TRUE(std::filesystem::is_fifo(name));
    EXPECT_EQ(folderContent(), std::vector<std::string>{"settings.txt"});
}

TEST_F(SettingsFileDisk, AReadOnlyFileIsLeftAsItIs)
{
    const auto name = path("settings.txt");
    SettingsFile file;
    ASSERT_TRUE(readFrom(file, name, "fps=30\n"));
    // A rename over this file needs write access to the folder, not to the file, so the file's own
    // missing write permission has to be heeded separately.
    std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    file.setInt("fps", 60);
    StandardErrorCapture error;
    EXPECT_FALSE(file.writeFile());
    file.setDirty(false);
    EXPECT_EQ(error.text(), "Error: Unable to open settings file \"" + name + "\" for writing!\n");
    EXPECT_EQ(readText(name), "fps=30\n");
    EXPECT_EQ(folderContent(), std::vector<std::string>{"settings.txt"});
}

// Where no temporary file can be made beside it, the file is rewritten in place. A name so long
// that the temporary name no longer fits makes that happen for any user, root included.
TEST_F(SettingsFileDisk, WithoutRoomForATemporaryFileTheFileIsWrittenInPlace)
{
    // Common Linux file systems allow names of 255 bytes: 250 fits, but .tmp- and six characters
    // would make it 261.
    const auto name = path(std::string(250, 's'));
    SettingsFile file;
    ASSERT_TRUE(readFrom(file, name, "fps=30\n"));
    file.setInt("fps", 60);
    EXPECT_TRUE(file.writeFile());
    file.setDirty(false);
    EXPECT_EQ(readText(name), "fps = 60\n");
}
