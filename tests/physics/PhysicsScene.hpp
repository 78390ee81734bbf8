// Bodies built the way the prefabs build them (players, bullets, blockers and odd ones),
// registered with a world the test owns. The scene breaks the object-component and
// body-collider ownership cycles when it goes, so tests leak nothing.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class PhysicsWorld;
class PlayerController;
class RigidBodyComponent;

class PhysicsScene
{
public:
    explicit PhysicsScene(PhysicsWorld& world) : world(world) {}
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Each object starts active at the given top-left position; bodies are added to the world.
    std::shared_ptr<RigidBodyComponent> addPlayer(sf::Vector2f position, float radius = 32.f);
    std::shared_ptr<RigidBodyComponent> addBullet(sf::Vector2f position, float radius = 8.f);
    std::shared_ptr<RigidBodyComponent> addBlocker(sf::Vector2f position, sf::Vector2f size);
    // A body without colliders; add them with the two calls below.
    std::shared_ptr<RigidBodyComponent> addBody(const std::string& name, std::uint32_t type, sf::Vector2f position,
                                                float mass);
    void addCircle(const std::shared_ptr<RigidBodyComponent>& body, float radius, bool isTrigger = false);
    void addBox(const std::shared_ptr<RigidBodyComponent>& body, sf::Vector2f size, bool isTrigger = false);

    // The player controller of a body added with addPlayer.
    static PlayerController& controllerOf(const RigidBodyComponent& body);
    static GameObject& ownerOf(const RigidBodyComponent& body);

private:
    PhysicsWorld& world;
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
};
