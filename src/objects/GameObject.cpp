#include "objects/GameObject.hpp"

#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/SpriteComponent.hpp"

std::int32_t GameObject::nextId = 0;

GameObject::GameObject(std::string name, std::uint32_t type) : GameObject(std::move(name), type, {0.f, 0.f}) {}

GameObject::GameObject(std::string name, std::uint32_t type, sf::Vector2f position)
    : id(nextId++), type(type), name(std::move(name)), spawnPosition(position)
{
    components.reserve(5);
    setPosition(position);
}

void GameObject::addComponent(std::shared_ptr<Component> component) { components.push_back(std::move(component)); }

void GameObject::clearComponents()
{
    for (const auto& component : components)
        component->release();
    components.clear();
}

void GameObject::reset()
{
    active = true;
    setPosition(spawnPosition);
    setRotation(0.f);
    if (auto body = getComponent<RigidBodyComponent>())
    {
        for (const auto& collider : body->colliders)
            collider->setPosition(spawnPosition);
        body->forces.clear();
        body->impulses.clear();
        body->acceleration = {0.f, 0.f};
        body->velocity = {0.f, 0.f};
    }
    auto spriteComponent = getComponent<SpriteComponent>();
    if (spriteComponent && spriteComponent->getSprite())
        spriteComponent->getSprite()->setPosition(spawnPosition);
    if (auto score = getComponent<ScoreComponent>())
        score->setScore(0);
    if (auto player = getComponent<PlayerController>())
    {
        player->setDirection({0.f, 0.f});
        player->init();
    }
}
