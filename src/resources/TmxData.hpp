// Decoding of tile-layer data that the Tiled editor saves as base64, either plain or
// compressed with zlib, gzip or Zstandard, into the layer's tile ids. Depends on zlib and
// libzstd; the XML around the data is read in TmxMap.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TileCompression
{
    None,
    Zlib,
    Gzip,
    Zstd
};

// The method a "compression" attribute names; an empty text is no compression. Nothing for a
// method the editor does not write.
std::optional<TileCompression> compressionNamed(std::string_view name);

// Decodes the base64 text of a layer with the given number of cells into its gids, four
// little-endian bytes each. White space in the text is skipped. Fails with a phrase saying why
// (completing 'Layer "Background" ...') when the text is not base64, the stream does not
// decompress, or the bytes are not exactly four per cell. Decompression stops one byte past
// what the cells need, so a small file cannot make it produce more than that.
bool decodeBase64Tiles(std::string_view text, TileCompression compression, std::size_t cells,
                       std::vector<std::uint32_t>& gids, std::string& error);

// The bytes of base64 text, white space skipped and "=" padding optional; nothing when the
// text holds anything else.
std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text);
