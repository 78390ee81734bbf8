// Builds the prefabricated objects (player, bullet, spawner, blocker, tile layer) and
// registers them with the managers that drive them. A plain value: it owns nothing. Every body
// it builds reacts to contacts by the arena's rules.
#pragma once

#include "gameplay/MatchServices.hpp"
#include "gameplay/SpawnerController.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Music;
class Sprite;
} // namespace sf

class GameObject;
class GameObjectRegistry;
class StateArena;
class RigidBodyComponent;
class PhysicsWorld;
class DrawList;
class UpdateManager;
struct TilePlacement;
struct TileAnimation;

class GameObjectFactory
{
public:
    // The services go to every player (input, settings, events) and spawner (events, and whether
    // a match runs).
    GameObjectFactory(GameObjectRegistry* gameObjectManager, PhysicsWorld* physicsManager, DrawList* renderManager,
                      UpdateManager* updateManager, MatchServices services = {});

    void createPlayer(sf::Vector2f position, sf::Vector2f size, std::int32_t playerIndex, float speed,
                      std::int32_t drawLayer, std::shared_ptr<sf::Sprite> sprite);
    void createBullet(sf::Vector2f size, sf::Vector2f areaSize, std::shared_ptr<sf::Sprite> sprite);
    void createSpawner(sf::Vector2f position, sf::Vector2f facing, float fullAngle);
    void createBlocker(sf::Vector2f position, sf::Vector2f size);
    void createLayer(std::uint32_t type, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::int32_t drawLayer);
    // The same for a map's layer: placed tiles, no object per tile. A layer with animations gets
    // updates, so its tiles play (and pause) with the match.
    void createTileLayer(std::uint32_t type, std::vector<TilePlacement> tiles, std::int32_t drawLayer,
                         std::vector<TileAnimation> animations = {});
    // A picture filling the view: the shared sprite is scaled from imageSize to viewSize and
    // centred; it stays there, since the object gets no updates.
    void createScreen(const std::string& name, std::uint32_t type, const std::shared_ptr<sf::Sprite>& sprite,
                      sf::Vector2u imageSize, sf::Vector2f viewSize);
    // The "Jukebox" music object, looping through the tracks at the volume.
    void createJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks, float volume);

private:
    // Where the simulation's objects keep their state: the registry's arena.
    StateArena* stateArena() const;
    // The match's generator when the services have one, else the C library's.
    SpawnerController::RandomSource randomSource() const;

    template <class... Tiles>
    void addLayer(std::uint32_t type, std::int32_t drawLayer, Tiles... tiles);
    void registerBody(const std::shared_ptr<GameObject>& object, const std::shared_ptr<RigidBodyComponent>& body);

    GameObjectRegistry* gameObjectManager;
    PhysicsWorld* physicsManager;
    DrawList* renderManager;
    UpdateManager* updateManager;
    MatchServices services;
};
