/*
 * Reads an image's dimensions straight from its header bytes and refuses a file whose sides exceed
 * the limit, without decoding it. readImageFile loads the file under a byte limit, then
 * readImageSize picks the layout by signature, and the byte helpers assemble the numbers in that
 * format's byte order. The helpers don't check bounds, so each branch tests the size before it
 * reads.
 */
#include "base/ImageFile.hpp"

#include <cstring>

namespace
{
// Through unsigned char, because a signed char holding 0xFF would otherwise widen to 0xFFFFFFFF.
std::uint32_t byteAt(const std::vector<char>& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t bigEndian16(const std::vector<char>& b, std::size_t at) { return byteAt(b, at) << 8 | byteAt(b, at + 1); }

std::uint32_t littleEndian16(const std::vector<char>& b, std::size_t at)
{
    return byteAt(b, at) | byteAt(b, at + 1) << 8;
}

std::uint32_t bigEndian32(const std::vector<char>& b, std::size_t at)
{
    return bigEndian16(b, at) << 16 | bigEndian16(b, at + 2);
}

std::uint32_t littleEndian32(const std::vector<char>& b, std::size_t at)
{
    return littleEndian16(b, at) | littleEndian16(b, at + 2) << 16;
}

bool startsWith(const std::vector<char>& bytes, const char* signature, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// The first frame header of a JPEG: markers are walked by their lengths until a start of frame.
std::optional<ImageSize> jpegSize(const std::vector<char>& bytes)
{
    // Starts past the two-byte start-of-image marker. Each pass needs 9 bytes: marker, length, one
    // precision byte, height and width, the last byte being at + 8.
    std::size_t at = 2;
    while (at + 9 <= bytes.size())
    {
        if (byteAt(bytes, at) != 0xFF)
            return std::nullopt;
        const std::uint32_t marker = byteAt(bytes, at + 1);
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        // SOF0 to SOF15, but not DHT (C4), JPG (C8) or DAC (CC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return ImageSize{bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
        // The length counts its own two bytes but not the marker's, hence the extra 2: a segment
        // at 2 with length 16 puts the next marker at 20.
        at += 2 + bigEndian16(bytes, at + 2);
    }
    return std::nullopt;
}
} // namespace

std::optional<ImageSize> readImageSize(const std::vector<char>& bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
    {
        if (bytes.size() < 24)
            return std::nullopt;
        // The first chunk's data starts at 16, after the 8-byte signature and the chunk's length
        // and type.
        return ImageSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
    }
    if (startsWith(bytes, "\xFF\xD8", 2))
        return jpegSize(bytes);
    if (startsWith(bytes, "BM", 2))
    {
        if (bytes.size() < 26)
            return std::nullopt;
        // A negative height stores the rows top down.
        const auto height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
        const auto width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
        // Negated in 64 bits, since -2147483648 has no positive counterpart in 32; it comes out as
        // 2147483648.
        return ImageSize{static_cast<std::uint32_t>(width < 0 ? -std::int64_t(width) : width),
                         static_cast<std::uint32_t>(height < 0 ? -std::int64_t(height) : height)};
    }
    if (startsWith(bytes, "GIF8", 4))
    {
        if (bytes.size() < 10)
            return std::nullopt;
        return ImageSize{littleEndian16(bytes, 6), littleEndian16(bytes, 8)};
    }
    if (startsWith(bytes, "8BPS", 4))
    {
        if (bytes.size() < 22)
            return std::nullopt;
        // This header stores the height before the width.
        return ImageSize{bigEndian32(bytes, 18), bigEndian32(bytes, 14)};
    }
    // With no signature to test, any other 18 bytes give some size, so a result here doesn't prove
    // that the file is an image.
    if (bytes.size() < 18)
        return std::nullopt;
    return ImageSize{littleEndian16(bytes, 12), littleEndian16(bytes, 14)};
}

std::optional<std::vector<char>> readImageFile(const std::string& path, FileProblem& problem, std::string& why)
{
    std::vector<char> bytes;
    // problem stays None for the two refusals further down, so a caller must test the returned
    // optional, not problem.
    problem = readRegularFile(path, maxImageBytes, bytes);
    if (problem != FileProblem::None)
    {
        why = describe(problem);
        return std::nullopt;
    }
    const auto size = readImageSize(bytes);
    if (!size)
    {
        why = "not an image";
        return std::nullopt;
    }
    if (size->width > maxImageSide || size->height > maxImageSide)
    {
        why = "the image is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
              " pixels, more than " + std::to_string(maxImageSide) + " x " + std::to_string(maxImageSide);
        return std::nullopt;
    }
    return bytes;
}
