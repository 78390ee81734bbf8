#include "gameplay/ArenaBuilder.hpp"

#include "base/Debug.hpp"
#include "gameplay/LevelRules.hpp"
#include "objects/ObjectType.hpp"
#include "rendering/LayerComponent.hpp"
#include "resources/AssetPaths.hpp"
#include "resources/AssetStore.hpp"
#include "resources/NumberText.hpp"
#include "resources/TmxMap.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <type_traits>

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

// A tile showing rect of texture in its cell. A flipped tile takes its turn about the centre of
// its cell; an unflipped one keeps its corner at the cell's top left.
TilePlacement placeTile(const sf::Texture& texture, sf::IntRect rect, std::uint32_t gid, sf::Vector2f cellCorner,
                        sf::Vector2i tileSize)
{
    TilePlacement tile;
    tile.texture = &texture;
    tile.rect = rect;
    tile.position = cellCorner;
    if ((gid & ~tmxTileIdMask) == 0)
        return tile;
    const sf::Vector2f half(static_cast<float>(tileSize.x) / 2.f, static_cast<float>(tileSize.y) / 2.f);
    const TileOrientation orientation = tileOrientation(gid);
    tile.origin = half;
    tile.position = cellCorner + half;
    tile.rotation = orientation.rotation;
    tile.scale = orientation.scale;
    return tile;
}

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
    std::vector<std::shared_ptr<sf::Texture>> tilesetTextures;
    for (TmxTileset tileset : map.tilesets)
    {
        auto texture = assets.loadTileset(tileset);
        if (!texture)
            return false;
        tilesetTextures.push_back(std::move(texture));
    }

    const auto backgroundCount = static_cast<std::size_t>(std::count_if(
        map.layers.begin(), map.layers.end(), [](const TmxLayer& layer) { return layer.name == "Background"; }));
    for (std::size_t index = 0; index < map.layers.size(); ++index)
    {
        const TmxLayer& layer = map.layers[index];
        logInfo("Loading layer: " + layer.name + " with width: " + decimal(layer.width) +
                " and height: " + decimal(layer.height));
        const LayerPlacement placement = placeLayer(layer.name, index, map.objectGroups.size(), backgroundCount);
        std::vector<TilePlacement> tiles;
        for (std::size_t cell = 0; cell < layer.data.size(); ++cell)
        {
            const std::uint32_t gid = layer.data[cell];
            // Below the flags the id fits 29 bits, so it stays positive as a signed number.
            const auto id = static_cast<std::int32_t>(gid & tmxTileIdMask);
            if (id == 0)
                continue;
            const auto tileset = findTileset(map.tilesets, id);
            if (!tileset)
                continue;
            const sf::Texture& texture = *tilesetTextures[*tileset];
            const auto rect = tileTextureRect(std::int64_t(id) - map.tilesets[*tileset].firstGid, texture.getSize().x,
                                              tileSize);
            if (!rect)
                continue;
            tiles.push_back(placeTile(texture, *rect, gid, tilePosition(cell, layer.width, tileSize), tileSize));
        }
        factory.createTileLayer(placement.type, std::move(tiles), placement.drawLayer);
    }

    std::int32_t playerTextureCount = 0;
    for (const auto& group : map.objectGroups)
        for (const auto& object : group.objects)
            if (!buildObject(object, assets, static_cast<std::int32_t>(backgroundCount), playerTextureCount))
                return false;
    return true;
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
        // Compared unsigned, so a negative id is skipped like one beyond the player count.
        if (static_cast<std::uint32_t>(playerId) < static_cast<std::uint32_t>(settings.playerCount))
            factory.createPlayer(position, imageSize, playerId, playerSpeed, backgroundCount,
                                 std::make_shared<sf::Sprite>(*sprite));
    }
    else if (object.type == "Blocker")
        factory.createBlocker(position, {static_cast<float>(object.width), static_cast<float>(object.height)});
    else if (object.type == "Spawner")
        factory.createSpawner(position, facing, fullAngle);
    return true;
}
