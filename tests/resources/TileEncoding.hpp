// Writes tile data the way the map editor does, for tests of reading it back: gids as
// little-endian bytes, compressed with zlib, gzip or Zstandard, and base64 text.
#pragma once

#include "resources/TmxData.hpp"

#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Shifts by 0, 8, 16 and 24 put the low byte first whatever the host's byte order: gid 0x80000004
// becomes 04 00 00 80.
inline Bytes littleEndian(const std::vector<std::uint32_t>& gids)
{
    Bytes bytes;
    for (const std::uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(gid >> shift));
    return bytes;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
inline Bytes deflated(const Bytes& raw, int windowBits)
{
    // The zeroed struct leaves the allocator hooks null, which makes zlib use its own;
    // deflateInit2 reads them.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer has to hold the whole stream, because deflate is called just once, with Z_FINISH.
    // A smaller one would end that call before Z_STREAM_END.
    Bytes out(deflateBound(&stream, static_cast<uLong>(raw.size())) + 32);
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its worst-case size to the bytes written; leftover zeros would
    // otherwise follow the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline Bytes zstdCompressed(const Bytes& raw)
{
    // ZSTD_compressBound gives the worst-case size, so one call is enough and the result is
    // trimmed afterwards.
    Bytes out(ZSTD_compressBound(raw.size()));
    const std::size_t size = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3);
    EXPECT_FALSE(ZSTD_isError(size));
    out.resize(size);
    return out;
}

inline Bytes compressed(const Bytes& raw, TileCompression compression)
{
    switch (compression)
    {
    case TileCompression::None: return raw;
    case TileCompression::Zlib: return deflated(raw, 15);
    case TileCompression::Gzip: return deflated(raw, 15 + 16);
    case TileCompression::Zstd: return zstdCompressed(raw);
    }
    // Reached only by a value that is none of the enumerators; it also gives the function a return
    // on every path.
    return raw;
}

// Packs three bytes into a 24-bit group and writes it as four 6-bit indexes into the alphabet. A
// short last group is padded with "=": the single byte 01 makes group 0x010000, indexes 0 and 16,
// and so "AQ==". Empty input gives empty text.
inline std::string base64(const Bytes& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3)
    {
        const std::size_t left = bytes.size() - at;
        std::uint32_t group = std::uint32_t(bytes[at]) << 16;
        if (left > 1)
            group |= std::uint32_t(bytes[at + 1]) << 8;
        if (left > 2)
            group |= bytes[at + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? alphabet[group & 63] : '=';
    }
    return text;
}

// Keep in step with the enumerators handled in compressed() and nameOf(); a format left out here
// is skipped by loops over this array.
inline const TileCompression everyCompression[] = {TileCompression::None, TileCompression::Zlib, TileCompression::Gzip,
                                                   TileCompression::Zstd};

// Apart from "none", these are the words the editor writes in a data element's compression
// attribute.
inline const char* nameOf(TileCompression compression)
{
    switch (compression)
    {
    case TileCompression::None: return "none";
    case TileCompression::Zlib: return "zlib";
    case TileCompression::Gzip: return "gzip";
    case TileCompression::Zstd: return "zstd";
    }
    return "";
}
