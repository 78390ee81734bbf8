// Level loading: reads a TMX file and the .tsx files of its external tilesets, loads the
// tileset images, turns every tile layer into one drawable object and builds the players,
// spawners and blockers of its object groups. Every refusal is one Error line; what was built
// before it stays registered.
#include "resources/AssetStore.hpp"

#include "core/Debug.hpp"
#include "objects/GameObjectFactory.hpp"
#include "resources/LevelRules.hpp"
#include "resources/NumberText.hpp"
#include "resources/TmxMap.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/FileInputStream.hpp>

#include <algorithm>
#include <filesystem>
#include <type_traits>

class AssetManager;

namespace
{
// Far above any real map; it keeps a wrong path (a device, a directory reporting a huge size)
// from turning into an enormous allocation.
constexpr sf::Int64 maxMapBytes = sf::Int64(64) << 20;
constexpr float playerSpeed = 500.f;

void logInfo(const std::string& message) { Debug::log<AssetManager>(message, Info); }

bool fail(const std::string& message)
{
    Debug::log<AssetManager>(message, Error);
    return false;
}

std::string decimal(std::int32_t number) { return std::to_string(number); }

enum class FileRead
{
    Read,
    CannotOpen,
    TooLarge,
    Unreadable
};

// The whole file and one zero byte after it, as the XML reader wants it.
FileRead readWholeFile(const std::string& path, std::vector<char>& buffer)
{
    sf::FileInputStream stream;
    if (!stream.open(path))
        return FileRead::CannotOpen;
    const sf::Int64 size = stream.getSize();
    if (size < 0 || size > maxMapBytes)
        return FileRead::TooLarge;
    buffer.resize(static_cast<std::size_t>(size) + 1);
    const sf::Int64 read = stream.read(buffer.data(), size);
    if (read < 0)
        return FileRead::Unreadable;
    buffer[static_cast<std::size_t>(read)] = '\0';
    return FileRead::Read;
}

const char* describe(FileRead result)
{
    switch (result)
    {
    case FileRead::Read:
        return "read";
    case FileRead::CannotOpen:
        return "the file could not be opened";
    case FileRead::TooLarge:
        return "not a readable file of at most 64 MiB";
    case FileRead::Unreadable:
        return "the file could not be read";
    }
    return "";
}

// Fills an external tileset from its .tsx file in mapFolder. The image source in the file is
// relative to the file, so it is rewritten relative to the maps folder like an embedded one's.
bool readExternalTileset(const std::string& mapFolder, TmxTileset& tileset)
{
    if (!staysInsideRoot("Maps", tileset.source))
        return fail("Tileset file is outside the assets folder: " + tileset.source);
    const std::string path = mapFolder + tileset.source;
    std::vector<char> buffer;
    const FileRead read = readWholeFile(path, buffer);
    if (read != FileRead::Read)
        return fail("Couldn't load tileset at: " + path + ": " + describe(read));
    std::string error;
    if (!parseTsx(buffer.data(), tileset, error))
        return fail("Couldn't load tileset at: " + path + ": " + error);
    const std::filesystem::path folder = std::filesystem::path(tileset.source).parent_path();
    tileset.imageSource = (folder / tileset.imageSource).lexically_normal().generic_string();
    return true;
}

// Gives a flipped tile its turn about the centre of its cell; an unflipped one keeps its
// corner at the cell's top left.
void orientTile(sf::Sprite& sprite, std::uint32_t gid, sf::Vector2f cellCorner, sf::Vector2i tileSize)
{
    if ((gid & ~tmxTileIdMask) == 0)
    {
        sprite.setPosition(cellCorner);
        return;
    }
    const sf::Vector2f half(static_cast<float>(tileSize.x) / 2.f, static_cast<float>(tileSize.y) / 2.f);
    const TileOrientation orientation = tileOrientation(gid);
    sprite.setOrigin(half);
    sprite.setPosition(cellCorner + half);
    sprite.setRotation(orientation.rotation);
    sprite.setScale(orientation.scale);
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
    return fail("Property \"" + property.name + "\" of object \"" + object.name + "\" is " + describe(result) +
                ": \"" + property.value + "\"");
}
} // namespace

bool AssetStore::loadMap(const std::string& path)
{
    GameObjectFactory factory(targets.gameObjectManager, targets.physicsManager, targets.renderManager,
                              targets.updateManager);
    std::vector<char> buffer;
    if (!readMapFile(path, buffer))
        return false;
    std::string error;
    const std::unique_ptr<TmxMap> map = parseTmx(buffer.data(), error);
    buffer = {};
    if (!map)
        return fail("Couldn't load map at: " + path + ": " + error);
    return buildLevel(*map, factory);
}

bool AssetStore::readMapFile(const std::string& path, std::vector<char>& buffer) const
{
    const FileRead read = readWholeFile(path, buffer);
    if (read == FileRead::CannotOpen)
        return fail("Couldn't load map at: " + mapFolder);
    if (read != FileRead::Read)
        return fail("Couldn't load map at: " + path + ": " + describe(read));
    return true;
}

bool AssetStore::buildLevel(const TmxMap& map, GameObjectFactory& factory)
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
        if (!tileset.source.empty() && !readExternalTileset(mapFolder, tileset))
            return false;
        logInfo("Loading tileset: " + tileset.name + ", filename: " + tileset.imageSource +
                ", tile size: " + decimal(tileset.tileWidth) + ", " + decimal(tileset.tileHeight));
        if (!staysInsideRoot("Maps", tileset.imageSource))
            return fail("Image of tileset \"" + tileset.name + "\" is outside the assets folder: " + tileset.imageSource);
        auto texture = std::make_shared<sf::Texture>();
        if (!texture->loadFromFile(mapFolder + tileset.imageSource, sf::IntRect()))
            return fail("Couldn't load texture at: " + mapFolder + tileset.imageSource);
        storeTexture(tileset.name, texture);
        tilesetTextures.push_back(std::move(texture));
    }

    const auto backgroundCount = static_cast<std::size_t>(
        std::count_if(map.layers.begin(), map.layers.end(), [](const TmxLayer& layer) { return layer.name == "Background"; }));
    for (std::size_t index = 0; index < map.layers.size(); ++index)
    {
        const TmxLayer& layer = map.layers[index];
        logInfo("Loading layer: " + layer.name + " with width: " + decimal(layer.width) + " and height: " + decimal(layer.height));
        const LayerPlacement placement = placeLayer(layer.name, index, map.objectGroups.size(), backgroundCount);
        std::vector<std::shared_ptr<sf::Sprite>> tiles;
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
            const auto rect =
                tileTextureRect(std::int64_t(id) - map.tilesets[*tileset].firstGid, texture.getSize().x, tileSize);
            if (!rect)
                continue;
            auto sprite = std::make_shared<sf::Sprite>();
            sprite->setTexture(texture, false);
            sprite->setTextureRect(*rect);
            orientTile(*sprite, gid, tilePosition(cell, layer.width, tileSize), tileSize);
            tiles.push_back(std::move(sprite));
        }
        factory.createLayer(placement.type, tiles, placement.drawLayer);
    }

    std::int32_t playerTextureCount = 0;
    for (const auto& group : map.objectGroups)
        for (const auto& object : group.objects)
            if (!buildObject(object, factory, static_cast<std::int32_t>(backgroundCount), playerTextureCount))
                return false;
    return true;
}

bool AssetStore::buildObject(const TmxObject& object, GameObjectFactory& factory, std::int32_t backgroundCount,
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
            if (!staysInsideRoot("", property.value))
                return fail("Texture of object \"" + object.name + "\" is outside the assets folder: " + property.value);
            const std::string key = object.name + decimal(playerTextureCount);
            if (!loadImage(key, assetRoot + property.value))
                return false;
            ++playerTextureCount;
            const sf::Vector2u size = textures[key]->getSize();
            imageSize = {static_cast<float>(size.x), static_cast<float>(size.y)};
            sprite = sprites[key];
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
