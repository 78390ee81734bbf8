// Registry of everything the game loads from disk at start-up: world and screen images with
// one sprite each, menu images, music, and the images the arena map names. Its start-up load
// hands what it loaded to a world builder, which makes the objects that live for the whole run
// without coming from the map (the bullet pool, the full-screen pictures, the jukebox) and then
// the arena itself.
// A plain class so tests can load from their own asset folder with their own builder; the
// game uses the AssetManager singleton over it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sf
{
class Music;
class Sprite;
class Texture;
} // namespace sf

namespace gui
{
class Texture;
}

enum class FileProblem;
class SoundEffects;
class WorldBuilder;
struct TmxTileset;

class AssetStore
{
public:
    template <class T>
    using Registry = std::unordered_map<std::string, std::shared_ptr<T>>;

    // assetRoot ends in a slash ("../assets/"); the maps are in its "Maps/" folder. The builder
    // is not owned; without one, loading builds no objects.
    explicit AssetStore(std::string assetRoot, WorldBuilder* builder = nullptr);
    ~AssetStore();

    void setWorldBuilder(WorldBuilder* value) { builder = value; }
    // Before loading: another asset folder (ending in a slash), or another arena file in its
    // Maps folder.
    void setAssetRoot(std::string root);
    void setArenaMap(std::string fileName) { arenaMap = std::move(fileName); }
    // The arena file that loadAssets reads.
    std::string getArenaMapPath() const { return mapFolder + arenaMap; }
    // The same before any store exists: the named file (the shipped arena when empty) in the
    // Maps folder of the asset root.
    static std::string arenaMapPath(const std::string& assetRoot, const std::string& fileName);
    // hashBytes of a map file's bytes, read as loadMap reads it; a problem leaves hash alone.
    static FileProblem hashMapFile(const std::string& path, std::uint64_t& hash);

    // Loads the fixed asset table, handing it to the builder for the pool, pictures and jukebox,
    // then the arena map. Missing images and music are logged and left empty; only a failed map
    // load fails.
    bool loadAssets();
    // Reads a TMX file and builds its arena: tile layers, players, spawners and blockers.
    bool loadMap(const std::string& path);

    // Loads an image into textures and a sprite showing it into sprites, both under key;
    // a failed load is logged and leaves an empty texture in place.
    bool loadImage(const std::string& key, const std::string& path);
    // Loads a map's tileset: fills it from its .tsx file when it has one, then loads its image,
    // registered under the tileset's name. Empty, after one Error line, when either cannot be
    // read or a file lies outside the asset folder.
    // A collection of images has no image of its own: its texture is empty, and each tile's
    // image is loaded with loadMapImage.
    std::shared_ptr<sf::Texture> loadTileset(TmxTileset& tileset);
    // Loads a picture a map names (a tile's or an image layer's), relative to the maps folder,
    // keyColor (0xRRGGBB) drawn transparent. Empty, after one Error line, when it cannot be read
    // or lies outside the asset folder; what names it in that line. The registry keeps it.
    std::shared_ptr<sf::Texture> loadMapImage(const std::string& what, const std::string& source,
                                              std::optional<std::uint32_t> keyColor);

    // An absent key gives an empty texture and an Error line, so a menu shows a blank widget.
    std::shared_ptr<gui::Texture> getGuiTexture(const std::string& key) const;

    const std::string& getAssetRoot() const { return assetRoot; }
    const std::string& getMapFolder() const { return mapFolder; }
    const Registry<sf::Texture>& getTextures() const { return textures; }
    const Registry<sf::Sprite>& getSprites() const { return sprites; }
    const Registry<gui::Texture>& getGuiTextures() const { return guiTextures; }
    const Registry<sf::Music>& getMusic() const { return music; }
    // Empty until loadAssets: effects that did not load stay silent.
    SoundEffects& getSoundEffects() const { return *soundEffects; }

private:
    void loadBulletPool();
    void loadScreens();
    void loadGuiTextures();
    void loadMusic();
    void loadSoundEffects();
    void buildJukebox();

    // Decodes an image file into texture when it is a regular file within the image limits;
    // false after one Error line otherwise.
    static bool loadTexture(sf::Texture& texture, const std::string& path,
                            std::optional<std::uint32_t> keyColor = std::nullopt);
    // Sprites keep a plain pointer to their texture, so a replaced texture must outlive the
    // registry entry: a map may reuse a key such as "Bullet" as a tileset name.
    void storeTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);

    bool readMapFile(const std::string& path, std::vector<char>& buffer) const;

    WorldBuilder* builder;
    std::string assetRoot;
    std::string mapFolder;
    std::string arenaMap;
    Registry<sf::Texture> textures;
    Registry<gui::Texture> guiTextures;
    Registry<sf::Sprite> sprites;
    Registry<sf::Music> music;
    std::unique_ptr<SoundEffects> soundEffects;
    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
    // The pictures of tiles and image layers: the arena's layers draw them by plain pointer.
    std::vector<std::shared_ptr<sf::Texture>> mapImages;
    // Every image loadImage decoded, by the path it came from.
    Registry<sf::Texture> imagesByPath;
};
