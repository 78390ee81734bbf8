// Map loading: reads a TMX file and the .tsx files of its external tilesets and loads the
// tileset images; the world builder turns the map into the arena. Every refusal is one Error
// line; what was built before it stays registered.
#include "resources/AssetStore.hpp"

#include "base/Debug.hpp"
#include "base/Hash.hpp"
#include "base/RegularFile.hpp"
#include "resources/AssetPaths.hpp"
#include "resources/TmxMap.hpp"
#include "resources/WorldBuilder.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <filesystem>

class AssetManager;

namespace
{
// Far above any real map or tileset file.
constexpr std::uint64_t maxMapBytes = std::uint64_t(64) << 20;

bool fail(const std::string& message)
{
    Debug::log<AssetManager>(message, Error);
    return false;
}

// The whole file and one zero byte after it, as the XML reader wants it.
FileProblem readMapText(const std::string& path, std::vector<char>& buffer)
{
    const FileProblem problem = readRegularFile(path, maxMapBytes, buffer);
    if (problem == FileProblem::None)
        buffer.push_back('\0');
    return problem;
}

// Fills an external tileset from its .tsx file in mapFolder. The image source in the file is
// relative to the file, so it is rewritten relative to the maps folder like an embedded one's.
bool readExternalTileset(const std::string& assetRoot, const std::string& mapFolder, TmxTileset& tileset)
{
    if (!liesInsideRoot(assetRoot, "Maps", tileset.source))
        return fail("Tileset file is outside the assets folder: " + tileset.source);
    const std::string path = mapFolder + tileset.source;
    std::vector<char> buffer;
    const FileProblem read = readMapText(path, buffer);
    if (read != FileProblem::None)
        return fail("Couldn't load tileset at: " + path + ": " + describe(read));
    std::string error;
    if (!parseTsx(buffer.data(), tileset, error))
        return fail("Couldn't load tileset at: " + path + ": " + error);
    const std::filesystem::path folder = std::filesystem::path(tileset.source).parent_path();
    const auto fromMaps = [&](std::string& source) {
        if (!source.empty())
            source = (folder / source).lexically_normal().generic_string();
    };
    fromMaps(tileset.imageSource);
    for (TmxTile& tile : tileset.tiles)
        fromMaps(tile.imageSource);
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

FileProblem AssetStore::hashMapFile(const std::string& path, std::uint64_t& hash)
{
    std::vector<char> bytes;
    const FileProblem problem = readRegularFile(path, maxMapBytes, bytes);
    if (problem == FileProblem::None)
        hash = hashBytes(bytes.data(), bytes.size());
    return problem;
}

bool AssetStore::readMapFile(const std::string& path, std::vector<char>& buffer) const
{
    const FileProblem read = readMapText(path, buffer);
    if (read == FileProblem::CannotOpen)
        return fail("Couldn't load map at: " + mapFolder);
    if (read != FileProblem::None)
        return fail("Couldn't load map at: " + path + ": " + describe(read));
    return true;
}

std::shared_ptr<sf::Texture> AssetStore::loadTileset(TmxTileset& tileset)
{
    if (!tileset.source.empty() && !readExternalTileset(assetRoot, mapFolder, tileset))
        return nullptr;
    Debug::log<AssetManager>("Loading tileset: " + tileset.name + ", filename: " + tileset.imageSource +
                                 ", tile size: " + std::to_string(tileset.tileWidth) + ", " +
                                 std::to_string(tileset.tileHeight),
                             Info);
    if (tileset.imageSource.empty())
        return std::make_shared<sf::Texture>();
    auto texture = loadMapImage("Image of tileset \"" + tileset.name + "\"", tileset.imageSource,
                                tileset.hasTransparentColor ? std::optional<std::uint32_t>(tileset.transparentColor)
                                                            : std::nullopt);
    if (texture)
        storeTexture(tileset.name, texture);
    return texture;
}

std::shared_ptr<sf::Texture> AssetStore::loadMapImage(const std::string& what, const std::string& source,
                                                      std::optional<std::uint32_t> keyColor)
{
    if (!liesInsideRoot(assetRoot, "Maps", source))
    {
        fail(what + " is outside the assets folder: " + source);
        return nullptr;
    }
    auto texture = std::make_shared<sf::Texture>();
    if (!loadTexture(*texture, mapFolder + source, keyColor))
        return nullptr;
    mapImages.push_back(texture);
    return texture;
}
