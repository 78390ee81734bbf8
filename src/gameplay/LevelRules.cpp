/*
 * Stateless calculations on numbers read from a map. findTileset expects an id without its flip
 * flags, which tileOrientation reads from the raw gid; the tile number local is that id less the
 * tileset's first gid.
 */
#include "gameplay/LevelRules.hpp"

#include "objects/ObjectType.hpp"
#include "resources/TmxMap.hpp"

#include <limits>

std::optional<std::size_t> findTileset(const std::vector<TmxTileset>& tilesets, std::int32_t gid)
{
    std::optional<std::size_t> found;
    // Relies on ascending first gids. With 1, 65 and 129, gid 100 passes the first two and stops
    // at the third, giving index 1.
    for (std::size_t index = 0; index < tilesets.size() && tilesets[index].firstGid <= gid; ++index)
        found = index;
    return found;
}

sf::Vector2f tilePosition(std::size_t cell, std::int32_t layerWidth, sf::Vector2i tileSize)
{
    // The width divides, so it must be above 0. Cell 23 of a layer 10 wide with 32 by 32 tiles is
    // column 3, row 2, at (96, 64).
    const auto width = static_cast<std::size_t>(layerWidth);
    return {static_cast<float>(cell % width) * static_cast<float>(tileSize.x),
            static_cast<float>(cell / width) * static_cast<float>(tileSize.y)};
}

std::optional<sf::IntRect> tileTextureRect(std::int64_t local, unsigned imageWidth, sf::Vector2i tileSize)
{
    const std::int64_t columns = imageWidth / static_cast<unsigned>(tileSize.x);
    if (columns == 0)
        return std::nullopt;
    const std::int64_t left = tileSize.x * (local % columns);
    const std::int64_t top = tileSize.y * (local / columns);
    // Keeps the bottom edge, top plus tile height, within int; the subtraction avoids forming that
    // sum.
    if (top > std::numeric_limits<int>::max() - tileSize.y)
        return std::nullopt;
    return sf::IntRect(static_cast<int>(left), static_cast<int>(top), tileSize.x, tileSize.y);
}

TileGrid tileGridOf(sf::Vector2u imageSize, sf::Vector2i tileSize, std::int32_t margin, std::int32_t spacing)
{
    const auto fit = [&](unsigned side, std::int32_t tile) -> std::int32_t {
        // The first tile needs no spacing, hence the + 1. Side 100, margin 2, spacing 1 and tile
        // 32 leave room 66, and 66 / 33 + 1 is 3 tiles.
        const std::int64_t room = std::int64_t(side) - margin - tile;
        return room < 0 ? 0 : static_cast<std::int32_t>(room / (std::int64_t(tile) + spacing) + 1);
    };
    return {tileSize, margin, spacing, fit(imageSize.x, tileSize.x), fit(imageSize.y, tileSize.y)};
}

std::optional<sf::IntRect> tileRect(std::int64_t local, const TileGrid& grid)
{
    // Testing columns here also keeps the divisions below from dividing by zero.
    if (local < 0 || grid.columns <= 0 || local >= std::int64_t(grid.columns) * grid.rows)
        return std::nullopt;
    // Within the image, whose sides are far below the integer range.
    const std::int64_t left = grid.margin + (local % grid.columns) * (std::int64_t(grid.tileSize.x) + grid.spacing);
    const std::int64_t top = grid.margin + (local / grid.columns) * (std::int64_t(grid.tileSize.y) + grid.spacing);
    return sf::IntRect(static_cast<int>(left), static_cast<int>(top), grid.tileSize.x, grid.tileSize.y);
}

TileOrientation tileOrientation(std::uint32_t gid)
{
    const float horizontal = (gid & tmxFlippedHorizontally) ? -1.f : 1.f;
    const float vertical = (gid & tmxFlippedVertically) ? -1.f : 1.f;
    // Diagonal and horizontal flags together give 90 degrees and the scale (1, 1), a plain quarter
    // turn.
    if (!(gid & tmxFlippedDiagonally))
        return {0.f, {horizontal, vertical}};
    // Mirroring across the diagonal swaps x and y: a quarter turn after mirroring y. The later
    // mirrors then act on the turned axes, so each lands on the other's scale.
    return {90.f, {vertical, -horizontal}};
}

LayerPlacement placeLayer(const std::string& name, std::size_t layerIndex, std::size_t objectGroupCount,
                          std::size_t backgroundCount)
{
    if (name == "Background")
        return {Background | Level, static_cast<std::int32_t>(layerIndex)};
    // Layer index 4 with 2 object groups and 3 backgrounds draws at 2 + 4 + 3 = 9.
    if (name == "Foreground")
        return {Foreground | Level, static_cast<std::int32_t>(objectGroupCount + layerIndex + backgroundCount)};
    return {Level, 0};
}
