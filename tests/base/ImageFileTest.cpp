/*
 * Checks that an image's size is read from the first bytes of its file and that too large an image
 * is refused on that ground alone. Small helpers put together headers of several formats byte by
 * byte, with no pixels behind them. The first test passes those bytes to readImageSize in memory;
 * the second writes PNG headers to a temporary file for readImageFile.
 */
#include "base/ImageFile.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// These helpers spell a number in a fixed byte order whatever the machine's own: 480 is 0x01E0, so
// big16 gives 01 E0 and little16 gives E0 01.
std::string big16(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string little16(unsigned v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string big32(unsigned v) { return big16(v >> 16) + big16(v & 0xFFFF); }
std::string little32(unsigned v) { return little16(v & 0xFFFF) + little16(v >> 16); }

// The 13 announced for IHDR are four bytes of width, four of height and the five at the end. The
// text stops there, without checksum or image data, at 29 bytes.
std::string png(unsigned width, unsigned height)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + big32(13) + "IHDR" + big32(width) + big32(height) +
           std::string("\x08\x06\x00\x00\x00", 5);
}
} // namespace

TEST(ImageFile, HeadersGiveTheSizeBeforeAnythingIsDecoded)
{
    struct Case
    {
        const char* format;
        std::string header;
        // Empty when the header must give no size.
        std::optional<ImageSize> size;
    };
    const std::string jpegStart("\xFF\xD8", 2);
    // The PNG cut to 20 bytes ends right after its width. A JPEG segment's length counts its own
    // two bytes, so 16 is followed by 14 of filler. JPEG and PSD store the height first, hence 480
    // before 640 and 100 before 50. A BMP stored top down has a negative height: 0xFFFFFFE0 is -32
    // and must come out as 32. TGA has no signature to go by.
    const Case cases[] = {
        {"png", png(300, 200), ImageSize{300, 200}},
        {"png cut short", png(300, 200).substr(0, 20), std::nullopt},
        // An APP0 segment of 16 bytes, then a baseline frame: precision, height, width.
        {"jpeg",
         jpegStart + std::string("\xFF\xE0", 2) + big16(16) + std::string(14, 'j') + std::string("\xFF\xC0", 2) +
             big16(17) + "\x08" + big16(480) + big16(640) + std::string(12, 'x'),
         ImageSize{640, 480}},
        {"jpeg without a frame", jpegStart + std::string("\xFF\xE0", 2) + big16(4) + "ab", std::nullopt},
        {"bmp", "BM" + std::string(16, '\0') + little32(64) + little32(32) + std::string(4, '\0'), ImageSize{64, 32}},
        {"bmp top down", "BM" + std::string(16, '\0') + little32(64) + little32(0xFFFFFFE0u) + std::string(4, '\0'),
         ImageSize{64, 32}},
        {"gif", "GIF89a" + little16(16) + little16(8) + std::string(4, '\0'), ImageSize{16, 8}},
        {"psd", "8BPS" + std::string(10, '\0') + big32(100) + big32(50) + std::string(4, '\0'), ImageSize{50, 100}},
        {"tga", std::string(12, '\0') + little16(30) + little16(20) + std::string(4, '\0'), ImageSize{30, 20}},
        {"too short for any", "GIF8", std::nullopt},
    };
    for (const auto& testCase : cases)
    {
        const auto size = readImageSize(bytes(testCase.header));
        // Stops the test on a mismatch, because the expected size is read below whenever a size
        // was found.
        ASSERT_EQ(size.has_value(), testCase.size.has_value()) << testCase.format;
        if (size)
        {
            EXPECT_EQ(size->width, testCase.size->width) << testCase.format;
            EXPECT_EQ(size->height, testCase.size->height) << testCase.format;
        }
    }
}

TEST(ImageFile, AnImageLargerThanTheLimitIsRefusedFromItsHeader)
{
    const auto path = (std::filesystem::temp_directory_path() / "torvane-huge-header.png").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << png(16384, 16384);
    FileProblem problem = FileProblem::None;
    std::string why;
    EXPECT_FALSE(readImageFile(path, problem, why));
    // The limit applies to the sides in the header; the file itself is just a few bytes long.
    EXPECT_EQ(why, "the image is 16384 x 16384 pixels, more than 8192 x 8192");

    // Opening for output empties the file first, so the larger header is gone. Exactly 8192 on
    // each side is still allowed.
    std::ofstream(path, std::ios::binary) << png(8192, 8192);
    EXPECT_TRUE(readImageFile(path, problem, why)) << "at the limit the bytes are handed on to decode";
    std::filesystem::remove(path);
}
