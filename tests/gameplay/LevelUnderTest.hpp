// Fresh managers and an asset store to load one level into, and the parts of the built arena
// and of the log that tests read back. Objects own their components and the reverse, bodies their colliders
// and the reverse; the destructor breaks both cycles.
#pragma once

#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "resources/AssetStore.hpp"
#include "support/LogCapture.hpp"

#include <SFML/Graphics/Sprite.hpp>

#include <memory>
#include <string>
#include <vector>

struct LevelUnderTest
{
    explicit LevelUnderTest(const std::string& assetRoot, ArenaSettings settings = {40})
        : builder(factory, settings), store(assetRoot, &builder)
    {
    }
    ~LevelUnderTest()
    {
        for (const auto& body : physics.getBodies())
            body->colliders.clear();
        for (const auto& built : objects.getGameObjects())
            built->clearComponents();
    }
    LevelUnderTest(const LevelUnderTest&) = delete;
    LevelUnderTest& operator=(const LevelUnderTest&) = delete;

    std::vector<std::shared_ptr<LayerComponent>> layers() const
    {
        std::vector<std::shared_ptr<LayerComponent>> found;
        for (const auto& component : render.getRenderComponents())
            if (auto layer = std::dynamic_pointer_cast<LayerComponent>(component))
                found.push_back(layer);
        return found;
    }

    // The sprites that draw a layer's tiles, whichever form the layer keeps them in.
    static std::vector<std::shared_ptr<sf::Sprite>> tilesOf(const LayerComponent& layer)
    {
        std::vector<std::shared_ptr<sf::Sprite>> sprites;
        for (const auto& tile : layer.getTiles())
            sprites.push_back(std::dynamic_pointer_cast<sf::Sprite>(tile));
        for (const auto& tile : layer.getPlacements())
            sprites.push_back(std::make_shared<sf::Sprite>(spriteOf(tile)));
        return sprites;
    }

    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList render;
    UpdateManager update;
    GameObjectFactory factory{&objects, &physics, &render, &update};
    ArenaBuilder builder;
    AssetStore store;
};

// The logged lines of one level ("ERROR", "WARNING", "INFO"), without their time stamps.
inline std::vector<std::string> logLinesAt(const LogCapture& log, const std::string& level)
{
    std::vector<std::string> found;
    for (const auto& line : log.messages())
        if (line.rfind("[" + level + "]", 0) == 0)
            found.push_back(line);
    return found;
}
