// The in-memory form of a TMX map (the Tiled editor's XML format), limited to what level
// loading uses: map and tile sizes, tilesets with their image, tile layers in CSV, and object
// groups with their objects and custom properties. Depends only on the standard library;
// the XML parsing lives in TmxMap.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every text is a copy, so a map outlives the buffer it was read from. Each part owns
// everything below it by value.
struct TmxTileset
{
    std::int32_t firstGid = 0;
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
    // width x height tile ids, row by row from the top left; 0 is no tile.
    std::vector<std::int32_t> data;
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
    std::int32_t gid = 0;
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
// malformed document, a missing required element or attribute, a number outside 32 bits or a
// layer larger than its data could describe, returns nothing and sets error to the cause.
std::unique_ptr<TmxMap> parseTmx(char* buffer, std::string& error);
