// Bodies built the way the prefabs build them (players, bullets, blockers and odd ones),
// registered with a world the test owns, which the scene gives the arena's contact rules. The scene breaks the
// object-component and body-collider ownership cycles when it goes, so tests leak nothing.
#pragma once

#include "physics/ContactRule.hpp"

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
    explicit PhysicsScene(PhysicsWorld& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Each object starts active at the given top-left position; bodies are added to the world.
    std::shared_ptr<RigidBodyComponent> addPlayer(sf::Vector2f position, float radius = 32.f);
    std::shared_ptr<RigidBodyComponent> addBullet(sf::Vector2f position, float radius = 8.f);
    std::shared_ptr<RigidBodyComponent> addBlocker(sf::Vector2f position, sf::Vector2f size);
    // A body without colliders, its category and mask those of the arena; add colliders with the
    // two calls below.
    std::shared_ptr<RigidBodyComponent> addBody(const std::string& name, std::uint32_t type, sf::Vector2f position,
                                                float mass);
    void addCircle(const std::shared_ptr<RigidBodyComponent>& body, float radius, bool isTrigger = false);
    void addBox(const std::shared_ptr<RigidBodyComponent>& body, sf::Vector2f size, bool isTrigger = false);

    // The player controller of a body added with addPlayer.
    static PlayerController& controllerOf(const RigidBodyComponent& body);
    static GameObject& ownerOf(const RigidBodyComponent& body);

    // The arena's rules, written out from the physics' own names, and the category of a type.
    static const ContactRuleTable& contactRules();
    static std::uint32_t categoryOf(std::uint32_t type);

private:
    PhysicsWorld& world;
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
};
