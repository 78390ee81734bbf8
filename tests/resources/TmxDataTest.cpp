/*
 * Checks the steps that turn a tile layer's text into gids: base64 to bytes, optional
 * decompression, a size check against the layer's cells, and assembly into 32-bit little-endian
 * values. Valid input is made by running the same steps backwards through littleEndian, compressed
 * and base64, so a round trip must give back the numbers it started from. Damaged or ill-sized
 * input must fail with a message that names the cause. The last tests cover the lookup of
 * compression names and the reading of tile ids from text.
 */
#include "resources/NumberText.hpp"
#include "resources/TileEncoding.hpp"
#include "resources/TmxData.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Decoded
{
    bool ok;
    std::vector<std::uint32_t> gids;
    std::string error;
};

// Starts each call with an empty gid list and error, so gids left empty after a failure show that
// the decoder stored nothing.
Decoded decode(const std::string& text, TileCompression compression, std::size_t cells)
{
    Decoded result;
    result.ok = decodeBase64Tiles(text, compression, cells, result.gids, result.error);
    return result;
}
} // namespace

TEST(TmxData, Base64DecodesWithOrWithoutPaddingAndSkipsWhiteSpace)
{
    struct Case
    {
        std::string text;
        // No value means the text is refused. That differs from an empty Bytes, which is the
        // successful result for empty text.
        std::optional<Bytes> bytes;
    };
    // Each character carries 6 bits, so "TWE" gives 18 bits: two whole bytes and two spare bits. A
    // lone "T" holds less than one byte and is refused, as is the fifth character of "TWFuT".
    // Padding may be left out, but surplus padding or a character after it is an error. The sum
    // for "+/+/" is 62, 63, 62, 63, which packs to fb ff bf.
    const Case cases[] = {
        {"", Bytes{}},
        {"TWFu", Bytes{'M', 'a', 'n'}},
        {"TWE=", Bytes{'M', 'a'}},
        {"TWE", Bytes{'M', 'a'}},
        {"TQ==", Bytes{'M'}},
        {"TQ", Bytes{'M'}},
        {"\n   TW\tFu\r\n  TQ==\n  ", Bytes{'M', 'a', 'n', 'M'}},
        {"+/+/", Bytes{0xfb, 0xff, 0xbf}},
        {"T", std::nullopt},
        {"TWFuT", std::nullopt},
        {"TW=u", std::nullopt},
        {"TQ===", std::nullopt},
        {"T===", std::nullopt},
        {"TWFu!", std::nullopt},
        {"TW-u", std::nullopt},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(decodeBase64(testCase.text), testCase.bytes) << testCase.text;
}

TEST(TmxData, EveryCompressionDecodesLittleEndianGidsExactly)
{
    // Flip flags in the top bits and bytes that differ, so a swapped byte order shows.
    const std::vector<std::uint32_t> gids = {0,           1,           0x04030201u, 0x80000001u,
                                             0x40000002u, 0x20000003u, 0xffffffffu, 257};
    for (const TileCompression compression : everyCompression)
    {
        // The line breaks and indentation around the text must be skipped before decoding.
        const std::string text = "\n   " + base64(compressed(littleEndian(gids), compression)) + "\n  ";
        const Decoded decoded = decode(text, compression, gids.size());
        ASSERT_TRUE(decoded.ok) << nameOf(compression) << ": " << decoded.error;
        EXPECT_EQ(decoded.gids, gids) << nameOf(compression);
    }
    // The editor reads either stream under either name, and so do we.
    const auto gzipAsZlib = decode(base64(compressed(littleEndian(gids), TileCompression::Gzip)), TileCompression::Zlib,
                                   gids.size());
    EXPECT_TRUE(gzipAsZlib.ok) << gzipAsZlib.error;
    EXPECT_EQ(gzipAsZlib.gids, gids);
}

TEST(TmxData, DataThatDoesNotFitTheCellsIsRefused)
{
    const std::vector<std::uint32_t> six = {1, 2, 3, 4, 5, 6};
    for (const TileCompression compression : everyCompression)
    {
        const std::string text = base64(compressed(littleEndian(six), compression));
        // Six gids are 24 bytes, while seven cells need 7 * 4 = 28.
        const Decoded tooFew = decode(text, compression, 7);
        EXPECT_FALSE(tooFew.ok) << nameOf(compression);
        EXPECT_EQ(tooFew.error, "holds 24 bytes of tile data where its 7 cells need 28") << nameOf(compression);
        const Decoded tooMany = decode(text, compression, 5);
        EXPECT_FALSE(tooMany.ok) << nameOf(compression);
        EXPECT_EQ(tooMany.error, "holds more than the 20 bytes of tile data that its 5 cells need")
            << nameOf(compression);
        EXPECT_TRUE(tooMany.gids.empty()) << "nothing is stored from data that does not fit";
    }
    // One whole gid and half of another: a length that is no multiple of four falls under the same
    // size check.
    const Bytes ragged = {1, 0, 0, 0, 2, 0};
    EXPECT_EQ(decode(base64(ragged), TileCompression::None, 2).error,
              "holds 6 bytes of tile data where its 2 cells need 8");
}

TEST(TmxData, BrokenStreamsAreRefusedWithTheCause)
{
    // 400 bytes, exactly what the 100 cells passed below need, so size is not what gets these
    // streams refused.
    const Bytes raw = littleEndian(std::vector<std::uint32_t>(100, 7));
    struct Case
    {
        const char* what;
        std::string text;
        TileCompression compression;
        std::string error;
    };
    // Halves the compressed bytes before encoding them, so the base64 stays valid and only the
    // stream inside lacks its end.
    auto cut = [&](TileCompression compression) {
        Bytes bytes = compressed(raw, compression);
        bytes.resize(bytes.size() / 2);
        return base64(bytes);
    };
    const Case cases[] = {
        {"not base64", "AAAA%AAA", TileCompression::Zlib, "has data that is not valid base64"},
        {"zlib cut short", cut(TileCompression::Zlib), TileCompression::Zlib, "has compressed data that ends early"},
        {"gzip cut short", cut(TileCompression::Gzip), TileCompression::Gzip, "has compressed data that ends early"},
        {"zstd cut short", cut(TileCompression::Zstd), TileCompression::Zstd, "has compressed data that ends early"},
        {"empty zlib", "", TileCompression::Zlib, "has compressed data that ends early"},
        {"empty zstd", "", TileCompression::Zstd, "has compressed data that ends early"},
        {"plain as zlib", base64(raw), TileCompression::Zlib, "has compressed data that does not decompress: "},
        {"plain as zstd", base64(raw), TileCompression::Zstd, "has compressed data that does not decompress: "},
        {"zlib as zstd", base64(compressed(raw, TileCompression::Zlib)), TileCompression::Zstd,
         "has compressed data that does not decompress: "},
    };
    for (const auto& testCase : cases)
    {
        const Decoded decoded = decode(testCase.text, testCase.compression, 100);
        EXPECT_FALSE(decoded.ok) << testCase.what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; whatever follows the final colon is left open.
        EXPECT_EQ(decoded.error.rfind(testCase.error, 0), 0u) << testCase.what << ": " << decoded.error;
    }
}

TEST(TmxData, DecompressionStopsJustPastWhatTheCellsNeed)
{
    // 64 MiB of zeros squeezed into a few kilobytes: a six-cell layer must not unpack it all.
    const Bytes zeros(std::size_t(64) << 20, 0);
    for (const TileCompression compression : {TileCompression::Zlib, TileCompression::Zstd})
    {
        const std::string text = base64(compressed(zeros, compression));
        // Makes sure the input really is small next to the 64 MiB it unpacks to; otherwise the
        // refusal below would show little.
        ASSERT_LT(text.size(), std::size_t(1) << 20);
        const Decoded decoded = decode(text, compression, 6);
        EXPECT_FALSE(decoded.ok) << nameOf(compression);
        EXPECT_EQ(decoded.error, "holds more than the 24 bytes of tile data that its 6 cells need");
    }
}

TEST(TmxData, CompressionNamesAreTheEditors)
{
    EXPECT_EQ(compressionNamed(""), TileCompression::None);
    EXPECT_EQ(compressionNamed("zlib"), TileCompression::Zlib);
    EXPECT_EQ(compressionNamed("gzip"), TileCompression::Gzip);
    EXPECT_EQ(compressionNamed("zstd"), TileCompression::Zstd);
    // Names match by exact case, and "none" is not one of them: no compression is spelled as the
    // empty string.
    for (const char* unknown : {"lzma", "ZLIB", "zstandard", "none"})
        EXPECT_EQ(compressionNamed(unknown), std::nullopt) << unknown;
}

TEST(NumberText, TileIdsReadUnsignedThirtyTwoBits)
{
    struct Case
    {
        const char* text;
        NumberText result;
        std::uint32_t value;
    };
    // Accepted numbers run from -2147483648 to 4294967295, and one step past either end is
    // OutOfRange. Negative ones in that range read as 0, and a fraction is dropped, so 12.7 gives
    // 12.
    const Case cases[] = {
        {"7", NumberText::Read, 7},
        {" 4294967295", NumberText::Read, 4294967295u},
        {"2147483649", NumberText::Read, 0x80000001u},
        {"12.7", NumberText::Read, 12},
        {"-3", NumberText::Read, 0},
        {"-2147483648", NumberText::Read, 0},
        {"abc", NumberText::NoNumber, 99},
        {"4294967296", NumberText::OutOfRange, 99},
        {"-2147483649", NumberText::OutOfRange, 99},
    };
    for (const auto& testCase : cases)
    {
        // A marker value: the refused cases expect 99 back, which shows that a failed read leaves
        // the caller's variable alone.
        std::uint32_t value = 99;
        EXPECT_EQ(readTileId(testCase.text, value), testCase.result) << testCase.text;
        EXPECT_EQ(value, testCase.value) << testCase.text;
    }
}
