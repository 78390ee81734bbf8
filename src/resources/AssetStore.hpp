// Registry of everything the game loads from disk at start-up: world and screen images with
// one sprite each, menu images, music, and the images the arena map names. Its start-up load
// also builds the objects that live for the whole run without coming from the map (the bullet
// pool, the full-screen pictures, the jukebox) and then the arena itself.
// A plain class so tests can load from their own asset folder into their own managers; the
// game uses the AssetManager singleton over it.
#pragma once

#include <cstdint>
#include <memory>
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

class DrawList;
class GameObjectFactory;
class GameObjectRegistry;
class PhysicsWorld;
class UpdateManager;
struct TmxMap;
struct TmxObject;

// The managers that loaded objects are registered with; not owned.
struct AssetTargets
{
    GameObjectRegistry* gameObjectManager = nullptr;
    PhysicsWorld* physicsManager = nullptr;
    DrawList* renderManager = nullptr;
    UpdateManager* updateManager = nullptr;
};

// The settings that loading depends on.
struct AssetSettings
{
    std::int32_t playerCount = 1;
    std::int32_t volume = 100;
};

class AssetStore
{
public:
    template <class T>
    using Registry = std::unordered_map<std::string, std::shared_ptr<T>>;

    // assetRoot ends in a slash ("../assets/"); the maps are in its "Maps/" folder.
    AssetStore(std::string assetRoot, AssetTargets targets, AssetSettings settings);
    ~AssetStore();

    // Loads the fixed asset table, builds the pool, pictures and jukebox, then the arena map.
    // Missing images and music are logged and left empty; only a failed map load fails.
    bool loadAssets();
    // Builds the arena from a TMX file: tile layers, players, spawners and blockers.
    bool loadMap(const std::string& path);

    // An absent key gives an empty texture and an Error line, so a menu shows a blank widget.
    std::shared_ptr<gui::Texture> getGuiTexture(const std::string& key) const;

    const std::string& getAssetRoot() const { return assetRoot; }
    const std::string& getMapFolder() const { return mapFolder; }
    const Registry<sf::Texture>& getTextures() const { return textures; }
    const Registry<sf::Sprite>& getSprites() const { return sprites; }
    const Registry<gui::Texture>& getGuiTextures() const { return guiTextures; }
    const Registry<sf::Music>& getMusic() const { return music; }

protected:
    AssetTargets targets;
    AssetSettings settings;

private:
    void loadBulletPool(GameObjectFactory& factory);
    void loadScreens();
    void loadGuiTextures();
    void loadMusic();
    void buildJukebox();

    // Loads an image into textures and a sprite showing it into sprites, both under key;
    // a failed load is logged and leaves an empty texture in place.
    bool loadImage(const std::string& key, const std::string& path);
    // Sprites keep a plain pointer to their texture, so a replaced texture must outlive the
    // registry entry: a map may reuse a key such as "Bullet" as a tileset name.
    void storeTexture(const std::string& key, std::shared_ptr<sf::Texture> texture);

    bool readMapFile(const std::string& path, std::vector<char>& buffer) const;
    bool buildLevel(const TmxMap& map, GameObjectFactory& factory);
    bool buildObject(const TmxObject& object, GameObjectFactory& factory, std::int32_t backgroundCount,
                     std::int32_t& playerTextureCount);

    std::string assetRoot;
    std::string mapFolder;
    Registry<sf::Texture> textures;
    Registry<gui::Texture> guiTextures;
    Registry<sf::Sprite> sprites;
    Registry<sf::Music> music;
    std::vector<std::shared_ptr<sf::Texture>> replacedTextures;
};
