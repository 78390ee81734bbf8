// A private set of registries and a factory building into them, so a test's objects never
// meet another test's; sprites carry only a texture rectangle, so no display is needed.
#pragma once

#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/MatchEvents.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/RenderManager.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

struct TestArena
{
    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList drawing;
    UpdateManager updates;
    MatchEvents events;
    GameObjectFactory factory{&objects, &physics, &drawing, &updates, {nullptr, nullptr, &events, {}}};

    static std::shared_ptr<sf::Sprite> sprite(int width, int height)
    {
        auto result = std::make_shared<sf::Sprite>();
        result->setTextureRect({0, 0, width, height});
        return result;
    }

    void addBullets(int count)
    {
        for (int i = 0; i < count; ++i)
            factory.createBullet({16.f, 16.f}, {1920.f, 1080.f}, sprite(16, 16));
    }

    // What start-up does once everything is loaded, for the bullets: their controllers find
    // their rigid bodies. Players are left alone, since their init binds input.
    void initBullets()
    {
        for (const auto& bullet : objects.getBullets())
            for (const auto& component : bullet->getComponents())
                component->init();
    }

    int activeBullets() const
    {
        int count = 0;
        for (const auto& bullet : objects.getBullets())
            count += bullet->isActive() ? 1 : 0;
        return count;
    }
};

// A random source that hands out the given numbers in order and fails the test when it runs dry.
inline std::function<int()> scriptedRandom(std::deque<int> numbers)
{
    auto queue = std::make_shared<std::deque<int>>(std::move(numbers));
    return [queue] {
        if (queue->empty())
        {
            ADD_FAILURE() << "more random numbers drawn than scripted";
            return 0;
        }
        const int value = queue->front();
        queue->pop_front();
        return value;
    };
}
