// The arithmetic of building a level from a TmxMap, kept free of textures and files so it can
// be tested on plain numbers and strings: which tileset a tile id uses, where a tile goes,
// which part of its image it shows and how it is flipped, and how a layer name maps to type
// flags and draw order.
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TmxTileset;

// Index of the tileset a non-zero gid belongs to: the last one, in map order, whose first gid
// is at most gid, stopping at the first one that starts above it. Nothing when gid lies below
// the first tileset.
std::optional<std::size_t> findTileset(const std::vector<TmxTileset>& tilesets, std::int32_t gid);

// Top-left corner of cell number cell of a layer layerWidth tiles wide.
sf::Vector2f tilePosition(std::size_t cell, std::int32_t layerWidth, sf::Vector2i tileSize);

// The part of a tileset image that tile number local (counted from the tileset's first gid)
// shows. Nothing when the image is narrower than one tile (it has no column), or when the
// tile lies so far down that its rectangle does not fit the integer coordinates.
// tileSize must be positive.
std::optional<sf::IntRect> tileTextureRect(std::int64_t local, unsigned imageWidth, sf::Vector2i tileSize);

// The tiles of a tileset image, cut as the editor cuts them: from margin, every tile size plus
// spacing, as far as a whole tile fits.
struct TileGrid
{
    sf::Vector2i tileSize;
    std::int32_t margin = 0;
    std::int32_t spacing = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};
// tileSize must be positive, margin and spacing not negative.
TileGrid tileGridOf(sf::Vector2u imageSize, sf::Vector2i tileSize, std::int32_t margin, std::int32_t spacing);
// The part of the image that tile number local shows; nothing past the last whole tile.
std::optional<sf::IntRect> tileRect(std::int64_t local, const TileGrid& grid);

// How a tile whose gid carries flip flags is turned to look as the editor shows it: first
// mirrored across its top-left to bottom-right diagonal, then horizontally, then vertically.
// As a rotation in degrees and a scale, both about the tile's centre; (0, (1, 1)) without flags.
struct TileOrientation
{
    float rotation;
    sf::Vector2f scale;
};
TileOrientation tileOrientation(std::uint32_t gid);

struct LayerPlacement
{
    std::uint32_t type;
    std::int32_t drawLayer;
};

// "Background" layers draw in their order among all tile layers, then the players (on
// backgroundCount), then "Foreground" layers above every object group. Other names get Level
// alone, which the factory refuses.
LayerPlacement placeLayer(const std::string& name, std::size_t layerIndex, std::size_t objectGroupCount,
                          std::size_t backgroundCount);
