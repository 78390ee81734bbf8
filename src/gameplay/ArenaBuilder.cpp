#include "gameplay/ArenaBuilder.hpp"

#include "base/Debug.hpp"
#include "gameplay/LevelRules.hpp"
#include "objects/ObjectType.hpp"
#include "rendering/LayerComponent.hpp"
#include "resources/AssetPaths.hpp"
#include "resources/AssetStore.hpp"
#include "resources/NumberText.hpp"
#include "resources/TmxMap.hpp"
#include "settings/Settings.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_map>

// Map refusals and progress are the asset registry's lines, as the map came through it.
class AssetManager;

namespace
{
constexpr int bulletPoolSize = 2000;
const sf::Vector2f viewSize(1920.f, 1080.f);
constexpr float playerSpeed = 500.f;

void logInfo(const std::string& message) { Debug::log<AssetManager>(message, Info); }

bool fail(const std::string& message)
{
    Debug::log<AssetManager>(message, Error);
    return false;
}

std::string decimal(std::int32_t number) { return std::to_string(number); }

// A tile showing rect of texture with its bottom left at bottomLeft, as the editor draws it: a
// flipped tile takes its turn about its own centre, an unflipped one keeps its corner in place.
TilePlacement placeTile(const sf::Texture& texture, sf::IntRect rect, std::uint32_t gid, sf::Vector2f bottomLeft,
                        sf::Color color)
{
    TilePlacement tile;
    tile.texture = &texture;
    tile.rect = rect;
    tile.color = color;
    const sf::Vector2f size(static_cast<float>(rect.width), static_cast<float>(rect.height));
    tile.position = bottomLeft - sf::Vector2f(0.f, size.y);
    if ((gid & ~tmxTileIdMask) == 0)
        return tile;
    const sf::Vector2f half = size / 2.f;
    const TileOrientation orientation = tileOrientation(gid);
    tile.origin = half;
    tile.position += half;
    // A quarter turn swaps the sides; the editor keeps the turned tile on the same bottom left.
    if (gid & tmxFlippedDiagonally)
        tile.position += sf::Vector2f(half.y - half.x, half.y - half.x);
    tile.rotation = orientation.rotation;
    tile.scale = orientation.scale;
    return tile;
}

// Of a layer or an object group.
// A tint multiplies every channel, its alpha fading the tile like opacity. (Tiled 1.8's renderer
// instead lets a tile under a translucent tint erase what lies below it.)
template <class Look>
sf::Color colorOf(const Look& look)
{
    const auto channel = [&](int shift) { return static_cast<sf::Uint8>(look.tint >> shift); };
    const float alpha = std::clamp(look.opacity, 0.f, 1.f) * static_cast<float>(look.tint >> 24);
    return {channel(16), channel(8), channel(0), static_cast<sf::Uint8>(std::lround(alpha))};
}

// A tile object as the editor draws it: the tile stretched over the object's rectangle (the
// tile's own size when it has none), whose bottom left is the object's position and which turns
// about it; flipped within that rectangle.
TilePlacement placeTileObject(const TmxObject& object, const TileFrame& frame, const TmxTileset& tileset,
                              const TmxObjectGroup& group)
{
    const sf::Vector2f tile(static_cast<float>(frame.rect.width), static_cast<float>(frame.rect.height));
    const sf::Vector2f size(object.width > 0 ? static_cast<float>(object.width) : tile.x,
                            object.height > 0 ? static_cast<float>(object.height) : tile.y);
    TilePlacement placed;
    placed.texture = frame.texture;
    placed.rect = frame.rect;
    placed.color = colorOf(group);
    placed.origin = tile / 2.f;
    placed.rotation = object.rotation;
    placed.scale = {size.x / tile.x * ((object.gid & tmxFlippedHorizontally) ? -1.f : 1.f),
                    size.y / tile.y * ((object.gid & tmxFlippedVertically) ? -1.f : 1.f)};
    sf::Transform turn;
    turn.rotate(object.rotation);
    // In wide arithmetic: a map may put both near the ends of the integer range.
    const sf::Vector2f corner(static_cast<float>(std::int64_t(object.x) + tileset.offsetX) + group.offsetX,
                              static_cast<float>(std::int64_t(object.y) + tileset.offsetY) + group.offsetY);
    placed.position = corner + turn.transformPoint(size.x / 2.f, -size.y / 2.f);
    return placed;
}

std::optional<std::uint32_t> keyColorOf(bool has, std::uint32_t color)
{
    return has ? std::optional<std::uint32_t>(color) : std::nullopt;
}
} // namespace

// A tileset with what drawing its tiles needs: its image cut into a grid, or each tile's own.
struct ArenaBuilder::LoadedTileset
{
    TmxTileset tileset;
    std::shared_ptr<sf::Texture> image;
    TileGrid grid;
    std::unordered_map<std::int32_t, const TmxTile*> tiles;
    std::unordered_map<std::int32_t, std::shared_ptr<sf::Texture>> tileImages;

    // What tile local shows: nothing for a tile the tileset does not have.
    std::optional<TileFrame> frameOf(std::int32_t local) const
    {
        if (tileset.imageSource.empty())
        {
            const auto found = tileImages.find(local);
            if (found == tileImages.end())
                return std::nullopt;
            const sf::Vector2u size = found->second->getSize();
            return TileFrame{found->second.get(), sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)),
                             0.f};
        }
        const auto rect = tileRect(local, grid);
        if (!rect)
            return std::nullopt;
        return TileFrame{image.get(), *rect, 0.f};
    }

    // The frames of tile local's animation; empty when it has none, or a frame shows no tile.
    std::vector<TileFrame> animationOf(std::int32_t local) const
    {
        std::vector<TileFrame> frames;
        const auto found = tiles.find(local);
        if (found == tiles.end())
            return frames;
        for (const TmxFrame& frame : found->second->animation)
        {
            auto shown = frameOf(frame.tileId);
            if (!shown)
                return {};
            shown->seconds = static_cast<float>(frame.durationMs) / 1000.f;
            frames.push_back(*shown);
        }
        return frames;
    }
};

namespace
{
// Converts a property the way the map's vocabulary defines it; false after logging when the
// value has no number or one out of range.
template <class T>
bool convertProperty(const TmxObject& object, const TmxProperty& property, T& value)
{
    NumberText result;
    if constexpr (std::is_same_v<T, float>)
        result = readFloat(property.value, value);
    else
        result = readInteger(property.value, value);
    if (result == NumberText::Read)
        return true;
    return fail("Property \"" + property.name + "\" of object \"" + object.name + "\" is " + describe(result) + ": \"" +
                property.value + "\"");
}
} // namespace

ArenaBuilder::ArenaBuilder(const GameObjectFactory& factory, ArenaSettings settings)
    : factory(factory), settings(settings)
{
}

void ArenaBuilder::buildBulletPool(const sf::Sprite& bullet, sf::Vector2f bulletSize)
{
    for (int count = 0; count < bulletPoolSize; ++count)
        factory.createBullet(bulletSize, viewSize, std::make_shared<sf::Sprite>(bullet));
}

void ArenaBuilder::buildScreen(const std::string& key, const std::shared_ptr<sf::Sprite>& sprite,
                               sf::Vector2u imageSize)
{
    // Only the main menu's picture belongs to the menu; the others are shown by their states.
    const std::uint32_t type = key == "Mainmenu" ? std::uint32_t(Menu) : 0u;
    factory.createScreen(key, type, sprite, imageSize, viewSize);
}

void ArenaBuilder::buildJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks)
{
    factory.createJukebox(tracks, static_cast<float>(settings.volume));
}

bool ArenaBuilder::buildLevel(const TmxMap& map, AssetStore& assets)
{
    logInfo("Loading tilemap with size: " + decimal(map.width) + ", " + decimal(map.height) +
            " and tile size: " + decimal(map.tileWidth) + ", " + decimal(map.tileHeight));
    const sf::Vector2i tileSize(map.tileWidth, map.tileHeight);
    if (tileSize.x <= 0 || tileSize.y <= 0)
        return fail("Map tile size must be positive, not " + decimal(tileSize.x) + ", " + decimal(tileSize.y));

    // Each tileset draws from the image it loaded, even when two tilesets share a name.
    // Reserved, as each keeps pointers into its own tiles.
    std::vector<LoadedTileset> tilesets;
    tilesets.reserve(map.tilesets.size());
    for (const TmxTileset& tileset : map.tilesets)
        if (!loadTileset(tileset, assets, tilesets.emplace_back()))
            return false;

    const auto backgroundCount = static_cast<std::size_t>(std::count_if(
        map.layers.begin(), map.layers.end(), [](const TmxLayer& layer) { return layer.name == "Background"; }));
    for (std::size_t index = 0; index < map.layers.size(); ++index)
    {
        const TmxLayer& layer = map.layers[index];
        logInfo("Loading layer: " + layer.name + " with width: " + decimal(layer.width) +
                " and height: " + decimal(layer.height));
        const LayerPlacement placement = placeLayer(layer.name, index, map.objectGroups.size(), backgroundCount);
        std::vector<TilePlacement> tiles;
        std::vector<TileAnimation> animations;
        if (layer.visible && layer.isImageLayer && !layer.imageSource.empty())
        {
            const auto image = assets.loadMapImage("Image of layer \"" + layer.name + "\"", layer.imageSource,
                                                   keyColorOf(layer.hasTransparentColor, layer.transparentColor));
            if (!image)
                return false;
            const sf::Vector2u size = image->getSize();
            tiles.push_back(placeTile(*image, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)), 0,
                                      {layer.offsetX, layer.offsetY + static_cast<float>(size.y)}, colorOf(layer)));
        }
        else if (layer.visible)
            placeLayerTiles(map, layer, tilesets, tiles, animations);
        factory.createTileLayer(placement.type, std::move(tiles), placement.drawLayer, std::move(animations));
    }

    std::int32_t playerTextureCount = 0;
    for (const auto& group : map.objectGroups)
    {
        // Under the players, as the group's tile objects are built before them.
        std::vector<TilePlacement> tileObjects = placeTileObjects(map, group, tilesets);
        if (!tileObjects.empty())
            factory.createTileLayer(Background | Level, std::move(tileObjects),
                                    static_cast<std::int32_t>(backgroundCount));
        for (const auto& object : group.objects)
            if (!buildObject(object, assets, static_cast<std::int32_t>(backgroundCount), playerTextureCount))
                return false;
    }
    return true;
}

std::vector<TilePlacement> ArenaBuilder::placeTileObjects(const TmxMap& map, const TmxObjectGroup& group,
                                                          const std::vector<LoadedTileset>& tilesets) const
{
    std::vector<TilePlacement> tiles;
    if (!group.visible)
        return tiles;
    std::vector<const TmxObject*> objects;
    for (const TmxObject& object : group.objects)
        objects.push_back(&object);
    if (!group.drawInOrder)
        std::stable_sort(objects.begin(), objects.end(),
                         [](const TmxObject* a, const TmxObject* b) { return a->y < b->y; });
    for (const TmxObject* drawn : objects)
    {
        const TmxObject& object = *drawn;
        const auto id = static_cast<std::int32_t>(object.gid & tmxTileIdMask);
        // A player draws its own picture.
        const auto index = id == 0 || object.type == "Player" ? std::nullopt : findTileset(map.tilesets, id);
        if (!index)
            continue;
        const LoadedTileset& tileset = tilesets[*index];
        const auto frame = tileset.frameOf(id - tileset.tileset.firstGid);
        if (!frame)
            continue;
        tiles.push_back(placeTileObject(object, *frame, tileset.tileset, group));
    }
    return tiles;
}

bool ArenaBuilder::loadTileset(const TmxTileset& read, AssetStore& assets, LoadedTileset& loaded)
{
    loaded.tileset = read;
    TmxTileset& tileset = loaded.tileset;
    loaded.image = assets.loadTileset(tileset);
    if (!loaded.image)
        return false;
    const std::string named = "Tileset \"" + tileset.name + "\"";
    if (!tileset.imageSource.empty())
    {
        // The reader refused a tile size below 1 already.
        const sf::Vector2u size = loaded.image->getSize();
        loaded.grid = tileGridOf(size, {tileset.tileWidth, tileset.tileHeight}, tileset.margin, tileset.spacing);
        // Refusing would break maps that loaded before, which drew nothing for such tiles.
        if (loaded.grid.columns == 0 || loaded.grid.rows == 0)
            Debug::log<AssetManager>(named + " has no whole tile of " + decimal(tileset.tileWidth) + " x " +
                                         decimal(tileset.tileHeight) + " in its image of " + std::to_string(size.x) +
                                         " x " + std::to_string(size.y) + " with margin " + decimal(tileset.margin) +
                                         " and spacing " + decimal(tileset.spacing) +
                                         ", so its tiles draw nothing; fix the tile size, margin or "
                                         "spacing in Tiled",
                                     Warning);
    }
    for (const TmxTile& tile : tileset.tiles)
    {
        loaded.tiles[tile.id] = &tile;
        if (tile.imageSource.empty() || !tileset.imageSource.empty())
            continue;
        auto image = assets.loadMapImage("Image of tile " + decimal(tile.id) + " of tileset \"" + tileset.name + "\"",
                                         tile.imageSource, std::nullopt);
        if (!image)
            return false;
        loaded.tileImages[tile.id] = std::move(image);
    }
    return true;
}

void ArenaBuilder::placeLayerTiles(const TmxMap& map, const TmxLayer& layer, const std::vector<LoadedTileset>& tilesets,
                                   std::vector<TilePlacement>& tiles, std::vector<TileAnimation>& animations) const
{
    const sf::Vector2i tileSize(map.tileWidth, map.tileHeight);
    const sf::Color color = colorOf(layer);
    const std::size_t width = static_cast<std::size_t>(layer.width);
    const std::size_t height = width == 0 ? 0 : layer.data.size() / width;
    // The editor's render order decides which of two overlapping big tiles lies on top.
    for (std::size_t step = 0; step < layer.data.size(); ++step)
    {
        const std::size_t row = map.bottomToTop ? height - 1 - step / width : step / width;
        const std::size_t column = map.rightToLeft ? width - 1 - step % width : step % width;
        const std::size_t cell = row * width + column;
        const std::uint32_t gid = layer.data[cell];
        // Below the flags the id fits 29 bits, so it stays positive as a signed number.
        const auto id = static_cast<std::int32_t>(gid & tmxTileIdMask);
        if (id == 0)
            continue;
        const auto index = findTileset(map.tilesets, id);
        if (!index)
            continue;
        const LoadedTileset& tileset = tilesets[*index];
        const std::int32_t local = id - tileset.tileset.firstGid;
        const auto frame = tileset.frameOf(local);
        if (!frame)
            continue;
        const sf::Vector2f corner = tilePosition(cell, layer.width, tileSize);
        const sf::Vector2f bottomLeft(
            corner.x + static_cast<float>(tileset.tileset.offsetX) + layer.offsetX,
            corner.y + static_cast<float>(std::int64_t(tileSize.y) + tileset.tileset.offsetY) + layer.offsetY);
        std::vector<TileFrame> frames = tileset.animationOf(local);
        if (!frames.empty())
            animations.push_back({tiles.size(), std::move(frames)});
        tiles.push_back(placeTile(*frame->texture, frame->rect, gid, bottomLeft, color));
    }
}

bool ArenaBuilder::buildObject(const TmxObject& object, AssetStore& assets, std::int32_t backgroundCount,
                               std::int32_t& playerTextureCount)
{
    const sf::Vector2f position(static_cast<float>(object.x), static_cast<float>(object.y));
    sf::Vector2f facing;
    float fullAngle = 0.f;
    std::int32_t playerId = -1;
    sf::Vector2f imageSize;
    std::shared_ptr<sf::Sprite> sprite;

    // Every known property is converted, used or not, so a bad value is found on any object.
    std::int32_t unusedInteger = 0;
    float unusedFloat = 0.f;
    for (const auto& property : object.properties)
    {
        const std::string& name = property.name;
        bool converted = true;
        if (name == "Texture")
        {
            if (!liesInsideRoot(assets.getAssetRoot(), "", property.value))
                return fail("Texture of object \"" + object.name +
                            "\" is outside the assets folder: " + property.value);
            const std::string key = object.name + decimal(playerTextureCount);
            if (!assets.loadImage(key, assets.getAssetRoot() + property.value))
                return false;
            ++playerTextureCount;
            // loadImage registered both under key.
            const sf::Vector2u size = assets.getTextures().find(key)->second->getSize();
            imageSize = {static_cast<float>(size.x), static_cast<float>(size.y)};
            sprite = assets.getSprites().find(key)->second;
        }
        else if (name == "PlayerID")
            converted = convertProperty(object, property, playerId);
        else if (name == "FacingX")
            converted = convertProperty(object, property, facing.x);
        else if (name == "FacingY")
            converted = convertProperty(object, property, facing.y);
        else if (name == "Fullangle")
            converted = convertProperty(object, property, fullAngle);
        else if (name == "TextureRectLeft" || name == "TextureRectTop")
            converted = convertProperty(object, property, unusedInteger);
        else if (name == "Bounciness" || name == "Mass")
            converted = convertProperty(object, property, unusedFloat);
        if (!converted)
            return false;
    }

    if (object.type == "Player")
    {
        if (playerId == -1)
            return fail("Player ID not set for player!");
        if (!sprite)
            return fail("Player object \"" + object.name + "\" has no \"Texture\" property");
        // Compared unsigned, so a negative id is skipped like one beyond the fourth player.
        if (static_cast<std::uint32_t>(playerId) < static_cast<std::uint32_t>(Settings::maxPlayers))
            factory.createPlayer(position, imageSize, playerId, playerSpeed, backgroundCount,
                                 std::make_shared<sf::Sprite>(*sprite));
    }
    else if (object.type == "Blocker")
        factory.createBlocker(position, {static_cast<float>(object.width), static_cast<float>(object.height)});
    else if (object.type == "Spawner")
        factory.createSpawner(position, facing, fullAngle);
    return true;
}
