// The game's world builder: turns what the asset registry loaded into the objects of the run
// (the bullet pool, the full-screen pictures, the jukebox) and a read map into the arena (tile
// layers, players, spawners and blockers), all through the prefab factory. Every refusal of a
// map is one Error line; what was built before it stays registered.
#pragma once

#include "gameplay/GameObjectFactory.hpp"
#include "resources/WorldBuilder.hpp"

#include <cstdint>
#include <vector>

struct TileAnimation;
struct TilePlacement;
struct TmxLayer;
struct TmxObject;
struct TmxObjectGroup;
struct TmxTileset;

// The settings that building depends on. Every player the map places is built, whatever the
// player count: each match chooses the ones that take part.
struct ArenaSettings
{
    std::int32_t volume = 100;
};

class ArenaBuilder : public WorldBuilder
{
public:
    ArenaBuilder(const GameObjectFactory& factory, ArenaSettings settings);

    void buildBulletPool(const sf::Sprite& bullet, sf::Vector2f bulletSize) override;
    void buildScreen(const std::string& key, const std::shared_ptr<sf::Sprite>& sprite,
                     sf::Vector2u imageSize) override;
    void buildJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks) override;
    bool buildLevel(const TmxMap& map, AssetStore& assets) override;

private:
    struct LoadedTileset;

    bool loadTileset(const TmxTileset& read, AssetStore& assets, LoadedTileset& loaded);
    void placeLayerTiles(const TmxMap& map, const TmxLayer& layer, const std::vector<LoadedTileset>& tilesets,
                         std::vector<TilePlacement>& tiles, std::vector<TileAnimation>& animations) const;
    std::vector<TilePlacement> placeTileObjects(const TmxMap& map, const TmxObjectGroup& group,
                                                const std::vector<LoadedTileset>& tilesets) const;
    bool buildObject(const TmxObject& object, AssetStore& assets, std::int32_t backgroundCount,
                     std::int32_t& playerTextureCount);

    GameObjectFactory factory;
    ArenaSettings settings;
};
