// The in-memory form of a TMX map (the Tiled editor's XML format), limited to what level
// loading uses: map and tile sizes, tilesets with their image (embedded or in a .tsx file),
// tile layers in any of the editor's encodings, and object groups with their objects and
// custom properties. Depends only on the standard library; the XML parsing lives in
// TmxMap.cpp and the decoding of base64 layers in TmxData.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every text is a copy, so a map outlives the buffer it was read from. Each part owns
// everything below it by value.
// The top bits of a gid say how the editor flips the tile; the rest is the tile's id.
constexpr std::uint32_t tmxFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t tmxFlippedVertically = 0x40000000u;
constexpr std::uint32_t tmxFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t tmxTileIdMask = ~(tmxFlippedHorizontally | tmxFlippedVertically | tmxFlippedDiagonally);

struct TmxTileset
{
    std::int32_t firstGid = 0;
    // The .tsx file of a tileset kept outside the map, relative to the map's folder; empty for
    // an embedded one. Until that file is read, only firstGid is set.
    std::string source;
    std::string name;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    std::string imageSource;
};

struct TmxLayer
{
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // width x height gids, row by row from the top left, flip flags included; 0 is no tile.
    std::vector<std::uint32_t> data;
};

struct TmxProperty
{
    std::string name;
    std::string value;
};

struct TmxObject
{
    std::string name;
    std::string type;
    // A tile object's gid, flip flags included, as in a layer.
    std::uint32_t gid = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<TmxProperty> properties;
};

struct TmxObjectGroup
{
    std::string name;
    bool visible = true;
    std::vector<TmxObject> objects;
};

struct TmxMap
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;
};

// Reads a whole TMX file. buffer holds the file's bytes and one zero byte after them; it is
// parsed in place (the XML parser writes into it) and may be released on return. On a
// malformed document, a missing required element or attribute, a number outside 32 bits, a
// layer whose data does not fit its cells, or a feature the game cannot show (an infinite
// map, an unknown encoding or compression, an object template), returns nothing and sets
// error to the cause and what the author can do about it.
std::unique_ptr<TmxMap> parseTmx(char* buffer, std::string& error);

// Reads a .tsx tileset file, in a buffer like parseTmx's, into tileset: its name, tile size
// and image source, the last as written in the file (relative to the file's folder). The
// other fields stay as they are. False with error set to the cause, as for parseTmx.
bool parseTsx(char* buffer, TmxTileset& tileset, std::string& error);
