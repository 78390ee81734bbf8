// Builds the prefabricated objects (player, bullet, spawner, blocker, tile layer) and
// registers them with the managers that drive them. A plain value: it owns nothing.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace sf
{
class Sprite;
}

class GameObject;
class GameObjectRegistry;
class RigidBodyComponent;
class PhysicsWorld;
class DrawList;
class UpdateManager;

class GameObjectFactory
{
public:
    // These are plain pointers that nothing here deletes, so the objects behind them must outlive
    // the factory's use of them. A copied factory points at the same ones.
    GameObjectFactory(GameObjectRegistry* gameObjectManager, PhysicsWorld* physicsManager, DrawList* renderManager,
                      UpdateManager* updateManager);

    // The create methods return nothing, so a caller that needs the new object has to find it
    // elsewhere, for instance through the registry.
    void createPlayer(sf::Vector2f position, sf::Vector2f size, std::int32_t playerIndex, float speed, std::int32_t drawLayer,
                      std::shared_ptr<sf::Sprite> sprite);
    // The sprite is passed as a shared pointer, so the caller may keep its own share.
    void createBullet(sf::Vector2f size, sf::Vector2f areaSize, std::shared_ptr<sf::Sprite> sprite);
    void createSpawner(sf::Vector2f position, sf::Vector2f facing, float fullAngle);
    void createBlocker(sf::Vector2f position, sf::Vector2f size);
    void createLayer(std::uint32_t type, const std::vector<std::shared_ptr<sf::Sprite>>& tiles, std::int32_t drawLayer);

private:
    void registerBody(const std::shared_ptr<GameObject>& object, const std::shared_ptr<RigidBodyComponent>& body);

    GameObjectRegistry* gameObjectManager;
    PhysicsWorld* physicsManager;
    DrawList* renderManager;
    UpdateManager* updateManager;
};
