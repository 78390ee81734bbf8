// The in-memory form of a TMX map (the Tiled editor's XML format), limited to what level
// loading uses: map and tile sizes, tilesets with their image or images (embedded or in a .tsx
// file) and tile animations, tile and image layers in any of the editor's encodings (groups
// flattened into them, infinite maps' chunks placed on one finite grid), and object groups with
// their objects and custom properties. Depends only on the standard library; the XML parsing lives in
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

struct TmxFrame
{
    std::int32_t tileId = 0;
    std::int32_t durationMs = 0;
};

// A tile the tileset says more about than its place in the image: its own image (in a
// collection of images) or its animation.
struct TmxTile
{
    std::int32_t id = 0;
    std::string imageSource;
    std::vector<TmxFrame> animation;
};

// A colour as 0xAARRGGBB.
constexpr std::uint32_t tmxWhite = 0xffffffffu;

struct TmxTileset
{
    std::int32_t firstGid = 0;
    // The .tsx file of a tileset kept outside the map, relative to the map's folder; empty for
    // an embedded one. Until that file is read, only firstGid is set.
    std::string source;
    std::string name;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    // Empty for a collection of images, whose tiles name their own.
    std::string imageSource;
    std::int32_t margin = 0;
    std::int32_t spacing = 0;
    // Where tiles are drawn relative to their cell's bottom left, in pixels.
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // The image's colour that is drawn transparent, as 0xRRGGBB.
    bool hasTransparentColor = false;
    std::uint32_t transparentColor = 0;
    std::vector<TmxTile> tiles;
};

// A tile layer or an image layer, with what the groups around it add composed in.
struct TmxLayer
{
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // width x height gids, row by row from the top left, flip flags included; 0 is no tile.
    std::vector<std::uint32_t> data;
    float opacity = 1.f;
    bool visible = true;
    std::uint32_t tint = tmxWhite;
    float offsetX = 0.f;
    float offsetY = 0.f;
    // An image layer has no cells, only a picture (relative to the map's folder; empty for none).
    bool isImageLayer = false;
    std::string imageSource;
    bool hasTransparentColor = false;
    std::uint32_t transparentColor = 0;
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
    // Degrees clockwise about (x, y).
    float rotation = 0.f;
    std::vector<TmxProperty> properties;
};

struct TmxObjectGroup
{
    std::string name;
    // False also inside a hidden group.
    bool visible = true;
    // The editor draws a group's objects from the top down unless told to keep their order.
    bool drawInOrder = false;
    // How its tile objects look, its groups' composed in, as for a layer.
    float opacity = 1.f;
    std::uint32_t tint = tmxWhite;
    float offsetX = 0.f;
    float offsetY = 0.f;
    std::vector<TmxObject> objects;
};

struct TmxMap
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    // The order cells are drawn in, which shows where big tiles overlap.
    bool rightToLeft = false;
    bool bottomToTop = false;
    std::vector<TmxTileset> tilesets;
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;
};

// Reads a whole TMX file. buffer holds the file's bytes and one zero byte after them; it is
// parsed in place (the XML parser writes into it) and may be released on return. On a
// malformed document, a missing required element or attribute, a number outside 32 bits, a
// layer whose data does not fit its cells, or a feature the game cannot show (an orientation
// other than orthogonal, an unknown encoding or compression, an object template), returns
// nothing and sets error to the cause and what the author can do about it. An infinite map
// becomes the finite one its chunks cover, its objects moved with it.
std::unique_ptr<TmxMap> parseTmx(char* buffer, std::string& error);

// Reads a .tsx tileset file, in a buffer like parseTmx's, into tileset: everything but its
// first gid and source, image sources as written in the file (relative to the file's folder). False with error set to
// the cause, as for parseTmx.
bool parseTsx(char* buffer, TmxTileset& tileset, std::string& error);
