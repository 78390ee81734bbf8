/*
 * Checks the log from the text of a single line up to the file on disk. The DebugLog tests replace
 * the clock and the output stream of Debug, so that whole lines can be compared exactly. The
 * DebugInit tests open real log files in a scratch folder and read them back through separate
 * streams. Clock, output and log folder are static state of Debug shared by all of these tests, so
 * a test that changes them has to put them back before its own locals go away.
 */
#include "base/Debug.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

// Declared but not defined: the log needs just the name of a class, so an incomplete type must do
// as template argument.
class Game;
class GameObjectFactory;
namespace outer
{
// Lives in a namespace so that a test can see the qualifier being dropped.
class Nested;
}

namespace
{
// Sets the three fields that a stamp shows; the date fields stay zero.
std::tm timeOfDay(int hour, int minute, int second)
{
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// One row of the formatting table: the clock's time, the level passed in and the whole line
// expected.
struct LineCase
{
    std::tm time;
    int level;
    std::string expected;
};
} // namespace

TEST(DebugLog, FormatsStampLevelAndBareClassName)
{
    // The times have single digits and midnight among them to show the padding to two digits. The
    // levels 3 and -1 lie on either side of the known ones: such a line loses its level tag but is
    // still formatted.
    const LineCase cases[] = {
        {timeOfDay(9, 5, 3), Info, "[09:05:03][INFO][Game]Shutdown"},
        {timeOfDay(7, 4, 9), Warning, "[07:04:09][WARNING][Game]Shutdown"},
        {timeOfDay(23, 59, 59), Error, "[23:59:59][ERROR][Game]Shutdown"},
        {timeOfDay(0, 0, 0), Info, "[00:00:00][INFO][Game]Shutdown"},
        {timeOfDay(12, 0, 0), 3, "[12:00:00][Game]Shutdown"},
        {timeOfDay(12, 0, 0), -1, "[12:00:00][Game]Shutdown"},
    };
    for (const auto& c : cases)
    {
        // The clock holds a reference to the loop's row, so it is valid only within this round;
        // the next round replaces it and the line after the loop removes the last one.
        Debug::setClock([&] { return c.time; });
        EXPECT_EQ(Debug::formatLine<Game>("Shutdown", c.level), c.expected);
    }
    Debug::setClock(nullptr);
}

TEST(DebugLog, ClassNameDropsNamespaces)
{
    Debug::setClock([] { return timeOfDay(7, 4, 9); });
    EXPECT_EQ(Debug::formatLine<GameObjectFactory>("Can't create layer since it's neither foreground nor background!",
                                                   Warning),
              "[07:04:09][WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor background!");
    EXPECT_EQ(Debug::formatLine<outer::Nested>("x", Info), "[07:04:09][INFO][Nested]x");
    Debug::setClock(nullptr);
}

TEST(DebugLog, LogWritesOneLinePerCall)
{
    // Collects the log's lines while it lives; the stamps expected below are those of a clock
    // standing at 12:00:00.
    LogCapture capture;
    Debug::log<Game>("first", Info);
    Debug::log<Game>("second", Error);
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"[12:00:00][INFO][Game]first", "[12:00:00][ERROR][Game]second"}));
}

// A flood of one line is cut at a thousand a second and summarised once the second is over;
// other lines of the same second are written as usual.
TEST(DebugLog, TheSameLineOverAThousandTimesInASecondIsSummarised)
{
    LogCapture capture;
    // The counts below rest on this limit, so it is set here whatever was in force before.
    Debug::setRepeatLimit(Debug::defaultRepeatLimit);
    int second = 0;
    // The clock reads the variable by reference, so the test moves time on by assigning to it.
    Debug::setClock([&second] { return timeOfDay(12, 0, second); });
    for (int i = 0; i < 1234; ++i)
    {
        // All 1234 calls carry the same stamp: the first 1000 are written and the other 234 are
        // only counted.
        Debug::log<Game>("Collision between Player and Player", Info);
        if (i % 100 == 0)
            Debug::log<Game>("tick " + std::to_string(i), Info);
    }
    // Moving the clock is not enough to bring out the summary; the next logged line does that.
    second = 1;
    Debug::log<Game>("next second", Info);
    const auto lines = capture.lines();
    // 1000 repeated lines, 13 ticks (i = 0, 100, ... 1200), then the summary and the line of the
    // new second.
    ASSERT_EQ(lines.size(), 1000u + 13u + 2u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[12:00:00][INFO][Game]Collision between Player and Player"),
              1000);
    // The summary comes before the line that set it off and keeps the stamp of the second it
    // counts.
    EXPECT_EQ(lines[lines.size() - 2],
              "[12:00:00][INFO][Game]Collision between Player and Player ... and 234 more like it");
    EXPECT_EQ(lines.back(), "[12:00:01][INFO][Game]next second");
}

TEST(DebugLog, PiecesMakeTheSameLineAsOneMessage)
{
    LogCapture capture;
    const std::string first = "Player";
    // Mixes literals, a named string and a temporary, as the pieces may have different types. The
    // level comes first here, unlike in log.
    Debug::logPieces<Game>(Info, "Collision between ", first, " and ", std::string("Bullet"));
    // With no pieces at all the line is still written, with its stamp, level and class name alone.
    Debug::logPieces<outer::Nested>(Warning);
    Debug::log<Game>("Collision between Player and Bullet", Info);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[12:00:00][INFO][Game]Collision between Player and Bullet",
                                                         "[12:00:00][WARNING][Nested]",
                                                         "[12:00:00][INFO][Game]Collision between Player and Bullet"}));
}

TEST(DebugLog, RealClockStampsTheLocalTime)
{
    // Builds the expected stamp apart from Debug, straight from the C library. It is ten
    // characters long, so with its terminator it fits the array.
    const auto stampNow = [] {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        char text[16];
        std::snprintf(text, sizeof(text), "[%02d:%02d:%02d]", local.tm_hour, local.tm_min, local.tm_sec);
        return std::string(text);
    };
    std::ostringstream stream;
    Debug::setOutput(&stream);
    // Twice, so that a stamp kept from the first line is checked on the second.
    for (int i = 0; i < 2; ++i)
    {
        // Empties the stream so that the stamp is at position 0 in the second round too.
        stream.str("");
        // The second may change while the line is logged, so the stamp is read on both sides of
        // the call and either one is accepted.
        const std::string before = stampNow();
        Debug::log<Game>("tick", Info);
        const std::string after = stampNow();
        const std::string stamp = stream.str().substr(0, 10);
        EXPECT_TRUE(stamp == before || stamp == after) << stamp;
        EXPECT_EQ(stream.str().substr(10), "[INFO][Game]tick\n");
    }
    // The stream is a local of this test, so the log has to let go of it before it is destroyed.
    Debug::setOutput(nullptr);
}

// Gives each test an empty folder of its own and puts the static log settings back afterwards, so
// that no test writes into the folder of another.
class DebugInit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart; what an earlier
        // process with the same id left behind is removed next.
        root = std::filesystem::temp_directory_path() / ("torvane-debug-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        savedDirectory = Debug::logDirectory;
    }
    void TearDown() override
    {
        // The log is closed before its folder is deleted, and before the next test opens another
        // file.
        Debug::close();
        Debug::logFile.clear();
        Debug::logDirectory = savedDirectory;
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::string savedDirectory;
};

TEST_F(DebugInit, CreatesTheFolderAndStartsWithTheLoadedLine)
{
    // Neither of the two levels exists yet, so init has to create the parent as well.
    Debug::logDirectory = (root / "a" / "logs").string() + "/";
    ASSERT_TRUE(Debug::init());
    // Closing writes out what is still buffered; the Info line might not be in the file otherwise.
    Debug::close();
    std::ifstream file(root / "a" / "logs" / "Release.log");
    std::string first;
    std::getline(file, first);
    EXPECT_NE(first.find("[INFO][Debug]Loaded log file"), std::string::npos) << first;
}

TEST_F(DebugInit, TruncatesThePreviousRun)
{
    const auto folder = root / "logs";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the old text is on disk
    // before init opens the file.
    std::ofstream(folder / "Release.log") << "old run\n";
    Debug::logDirectory = folder.string() + "/";
    ASSERT_TRUE(Debug::init());
    Debug::close();
    std::ifstream file(folder / "Release.log");
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.find("old run"), std::string::npos);
}

// Nothing is logged yet when the log cannot be opened: the one line of why goes to stderr.
TEST_F(DebugInit, FailsWithOneLineOnStandardErrorWhenTheLogCannotBeOpened)
{
    // Two ways to fail: here a plain file stands where the folder should be, and on the next line
    // the folder exists but a directory has taken the log file's name.
    std::ofstream(root / "blocked") << "not a folder";
    std::filesystem::create_directories(root / "taken" / "Release.log");
    const struct
    {
        const char* folder;
        const char* line;
    } cases[] = {
        {"blocked", "Error: Unable to make the log folder \""},
        {"taken", "Error: Unable to open log file \""},
    };
    for (const auto& c : cases)
    {
        Debug::logDirectory = (root / c.folder).string() + "/";
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Debug::init()) << c.folder;
        const std::string told = ::testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the line. The path after the quote is left unchecked, as it differs
        // from run to run.
        EXPECT_EQ(told.rfind(c.line, 0), 0u) << told;
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    }
}

// What a reader of the file sees while the game runs: an Info line waits in the buffer, and a
// Warning or an Error brings everything before it onto the disk.
TEST_F(DebugInit, WarningsAndErrorsReachTheFileAtOnce)
{
    Debug::logDirectory = (root / "logs").string() + "/";
    ASSERT_TRUE(Debug::init());
    // Opens the file afresh on each call, so it sees what has reached the file and nothing that is
    // still in the log's buffer.
    const auto onDisk = [this] {
        std::ifstream file(root / "logs" / "Release.log");
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    for (const int level : {Warning, Error})
    {
        SCOPED_TRACE(level);
        // The level is part of both texts; without it the second round would find the lines of the
        // first.
        const std::string quiet = "quiet before " + std::to_string(level);
        const std::string loud = "loud " + std::to_string(level);
        Debug::log<Game>(quiet, Info);
        // Holds because the few short lines so far do not fill the buffer, which would write them
        // out early.
        EXPECT_EQ(onDisk().find(quiet), std::string::npos);
        Debug::log<Game>(loud, level);
        const std::string text = onDisk();
        // The quiet line has to arrive along with the loud one, since both wait in the same
        // buffer.
        EXPECT_NE(text.find(quiet), std::string::npos) << text;
        EXPECT_NE(text.find(loud), std::string::npos) << text;
    }
}
