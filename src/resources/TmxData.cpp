/*
 * Turns a layer's base64 text into tile ids in three stages: text to bytes, optional
 * decompression, then four bytes to an id. Both decompressors append to a growing buffer and stop
 * once it passes the size the cells need. They leave that excess for decodeBase64Tiles to report,
 * so returning true from them does not mean the size is right. Failures travel back as false plus
 * a phrase in error.
 */
#include "resources/TmxData.hpp"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <memory>

namespace
{
using Bytes = std::vector<unsigned char>;

// Output grows by what the stream really produces, in steps of this size.
constexpr std::size_t outputStep = std::size_t(64) << 10;

// The result is false in every case, so a caller can set the error and leave in one statement.
bool refuse(std::string& error, std::string reason)
{
    error = std::move(reason);
    return false;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Room for the next piece of output: at most one byte past limit in total.
std::size_t growOutput(Bytes& output, std::size_t limit)
{
    // Callers must hold output.size() <= limit, or the unsigned subtraction goes wrong; then the
    // step is at least 1. With a limit of 8 and empty output it is 9: the spare byte is what
    // reveals a stream that is too long.
    const std::size_t step = std::min(outputStep, limit + 1 - output.size());
    output.resize(output.size() + step);
    return step;
}

// zlib and gzip streams both, told apart by their header, as the editor reads them.
bool inflateStream(const Bytes& input, std::size_t limit, Bytes& output, std::string& error)
{
    z_stream stream{};
    // 15 is the largest window and the added 32 turns on header detection, so one call serves both
    // formats.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return refuse(error, "could not be decompressed: zlib did not start");
    const auto release = [](z_stream* opened) { inflateEnd(opened); };
    // Declared only after a successful start, the guard ends the stream on every return below.
    const std::unique_ptr<z_stream, decltype(release)> guard(&stream, release);

    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    int status = Z_OK;
    while (status != Z_STREAM_END && output.size() <= limit)
    {
        const std::size_t used = output.size();
        const std::size_t room = growOutput(output, limit);
        // Taken anew each round, because growing the vector may move its storage.
        stream.next_out = output.data() + used;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // Drops the unwritten tail, so that size() counts only real bytes for the loop condition
        // and the caller's length check.
        output.resize(used + room - stream.avail_out);
        // Room is left but the input is used up, so no later round could make progress. A full
        // output buffer is different: zlib may still hold bytes for the next round.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
            return refuse(error, "has compressed data that ends early");
        if (status != Z_OK && status != Z_STREAM_END)
            return refuse(error, std::string("has compressed data that does not decompress: ") +
                                     (stream.msg ? stream.msg : "zlib error " + std::to_string(status)));
    }
    return true;
}

bool decompressZstd(const Bytes& input, std::size_t limit, Bytes& output, std::string& error)
{
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!context)
        return refuse(error, "could not be decompressed: Zstandard did not start");
    ZSTD_inBuffer in{input.data(), input.size(), 0};
    // Any nonzero start will do; it makes empty input enter the loop and be refused as ending
    // early instead of passing as complete.
    std::size_t pending = 1;
    // A stream may hold several frames; it is done when a frame ends with all input read.
    while (!(pending == 0 && in.pos == in.size) && output.size() <= limit)
    {
        const std::size_t used = output.size();
        const std::size_t room = growOutput(output, limit);
        ZSTD_outBuffer out{output.data() + used, room, 0};
        pending = ZSTD_decompressStream(context.get(), &out, &in);
        output.resize(used + out.pos);
        if (ZSTD_isError(pending))
            return refuse(error,
                          std::string("has compressed data that does not decompress: ") + ZSTD_getErrorName(pending));
        // Only spare room proves that the input ran out; with out full, the decoder may still have
        // output to flush.
        if (pending != 0 && in.pos == in.size && out.pos < room)
            return refuse(error, "has compressed data that ends early");
    }
    return true;
}
} // namespace

std::optional<TileCompression> compressionNamed(std::string_view name)
{
    if (name.empty())
        return TileCompression::None;
    if (name == "zlib")
        return TileCompression::Zlib;
    if (name == "gzip")
        return TileCompression::Gzip;
    if (name == "zstd")
        return TileCompression::Zstd;
    return std::nullopt;
}

std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text)
{
    Bytes bytes;
    // An upper bound, with 3 extra bytes for a partial last group: 7 characters reserve 6 bytes
    // and yield 5.
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t padding = 0;
    for (const char c : text)
    {
        if (isSpace(c))
            continue;
        if (c == '=')
        {
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        // Once padding has begun, only white space or more padding may follow.
        if (value < 0 || padding > 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        // Four 6-bit values make 24 bits, or three bytes: "TWFu" gives 77, 97, 110.
        if (++held == 4)
        {
            bytes.push_back(static_cast<unsigned char>(bits >> 16));
            bytes.push_back(static_cast<unsigned char>(bits >> 8));
            bytes.push_back(static_cast<unsigned char>(bits));
            bits = 0;
            held = 0;
        }
    }
    // One leftover character carries too few bits for a byte; padding only completes a group.
    if (held == 1 || padding > 2 || (padding > 0 && held + padding != 4))
        return std::nullopt;
    // Two characters hold 12 bits, of which the low 4 are dropped: "TQ" is 1232, and 1232 >> 4 is
    // 77. Three hold 18 bits, giving two bytes with 2 bits dropped.
    if (held == 2)
        bytes.push_back(static_cast<unsigned char>(bits >> 4));
    else if (held == 3)
    {
        bytes.push_back(static_cast<unsigned char>(bits >> 10));
        bytes.push_back(static_cast<unsigned char>(bits >> 2));
    }
    return bytes;
}

bool decodeBase64Tiles(std::string_view text, TileCompression compression, std::size_t cells,
                       std::vector<std::uint32_t>& gids, std::string& error)
{
    std::optional<Bytes> encoded = decodeBase64(text);
    if (!encoded)
        return refuse(error, "has data that is not valid base64");

    const std::size_t needed = cells * 4;
    Bytes decompressed;
    // Points at whichever buffer holds the final bytes, so uncompressed data needs no copy.
    const Bytes* bytes = &*encoded;
    if (compression != TileCompression::None)
    {
        const bool read = compression == TileCompression::Zstd ? decompressZstd(*encoded, needed, decompressed, error)
                                                               : inflateStream(*encoded, needed, decompressed, error);
        if (!read)
            return false;
        bytes = &decompressed;
    }
    // Decompression may have stopped early at needed + 1 bytes, so the true length is unknown and
    // the message gives only the bound. In the shorter case below the count is exact.
    if (bytes->size() > needed)
        return refuse(error, "holds more than the " + std::to_string(needed) + " bytes of tile data that its " +
                                 std::to_string(cells) + " cells need");
    if (bytes->size() < needed)
        return refuse(error, "holds " + std::to_string(bytes->size()) + " bytes of tile data where its " +
                                 std::to_string(cells) + " cells need " + std::to_string(needed));

    gids.resize(cells);
    for (std::size_t cell = 0; cell < cells; ++cell)
    {
        const unsigned char* at = bytes->data() + cell * 4;
        // Assembling by shifts gives the same id on any host byte order: 01 00 00 80 becomes
        // 0x80000001. Each byte is widened first, since a plain one would be shifted as a signed
        // int and 0x80 << 24 does not fit there.
        gids[cell] = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                     std::uint32_t(at[3]) << 24;
    }
    return true;
}
