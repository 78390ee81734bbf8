// Map loading: reads a TMX file and the .tsx files of its external tilesets and loads the
// tileset images; the world builder turns the map into the arena. Every refusal is one Error
// line; what was built before it stays registered.
#include "resources/AssetStore.hpp"

#include "base/Debug.hpp"
#include "resources/AssetPaths.hpp"
#include "resources/TmxMap.hpp"
#include "resources/WorldBuilder.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/FileInputStream.hpp>

#include <filesystem>

class AssetManager;

namespace
{
// Far above any real map; it keeps a wrong path (a device, a directory reporting a huge size)
// from turning into an enormous allocation.
constexpr sf::Int64 maxMapBytes = sf::Int64(64) << 20;

bool fail(const std::string& message)
{
    Debug::log<AssetManager>(message, Error);
    return false;
}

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
    case FileRead::Read: return "read";
    case FileRead::CannotOpen: return "the file could not be opened";
    case FileRead::TooLarge: return "not a readable file of at most 64 MiB";
    case FileRead::Unreadable: return "the file could not be read";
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

} // namespace

bool AssetStore::loadMap(const std::string& path)
{
    std::vector<char> buffer;
    if (!readMapFile(path, buffer))
        return false;
    std::string error;
    const std::unique_ptr<TmxMap> map = parseTmx(buffer.data(), error);
    buffer = {};
    if (!map)
        return fail("Couldn't load map at: " + path + ": " + error);
    return builder ? builder->buildLevel(*map, *this) : true;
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

std::shared_ptr<sf::Texture> AssetStore::loadTileset(TmxTileset& tileset)
{
    if (!tileset.source.empty() && !readExternalTileset(mapFolder, tileset))
        return nullptr;
    Debug::log<AssetManager>("Loading tileset: " + tileset.name + ", filename: " + tileset.imageSource +
                                 ", tile size: " + std::to_string(tileset.tileWidth) + ", " +
                                 std::to_string(tileset.tileHeight),
                             Info);
    if (!staysInsideRoot("Maps", tileset.imageSource))
    {
        fail("Image of tileset \"" + tileset.name + "\" is outside the assets folder: " + tileset.imageSource);
        return nullptr;
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!texture->loadFromFile(mapFolder + tileset.imageSource, sf::IntRect()))
    {
        fail("Couldn't load texture at: " + mapFolder + tileset.imageSource);
        return nullptr;
    }
    storeTexture(tileset.name, texture);
    return texture;
}
