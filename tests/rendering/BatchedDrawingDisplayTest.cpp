// Batched drawing must be invisible: the shipped arena, drawn both ways into the same target,
// gives the same bytes. Needs a display (Xvfb will do).
#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/AssetStore.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

namespace
{
class BatchedDrawingDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        setenv("ALSOFT_DRIVERS", "null", 0);
        builder = std::make_unique<ArenaBuilder>(GameObjectFactory(&objects, &physics, &drawing, &updates),
                                                 ArenaSettings{0});
        store = std::make_unique<AssetStore>(std::string(TORVANE_SOURCE_DIR) + "/assets/", builder.get());
        ASSERT_TRUE(store->loadAssets());
        target = std::make_unique<sf::RenderTexture>();
        ASSERT_TRUE(target->create(1920, 1080));
    }

    void TearDown() override
    {
        for (const auto& object : objects.getGameObjects())
        {
            if (const auto body = object->getComponent<RigidBodyComponent>())
                body->colliders.clear();
            object->clearComponents();
        }
    }

    // Puts every sprite where the frame loop's updates leave it.
    void placeSprites()
    {
        for (const auto& object : objects.getGameObjects())
            if (const auto sprite = object->getComponent<SpriteComponent>(); sprite && object->hasType(Level))
                sprite->update(0.f);
    }

    sf::Image render(DrawMode mode)
    {
        drawing.drawMode = mode;
        target->clear(sf::Color::Black);
        drawing.draw(*target);
        target->display();
        return target->getTexture().copyToImage();
    }

    void expectSamePixels(const char* scene)
    {
        const sf::Image perSprite = render(DrawMode::PerSprite);
        const sf::Image batched = render(DrawMode::Batched);
        ASSERT_EQ(perSprite.getSize(), batched.getSize());
        const sf::Uint8* a = perSprite.getPixelsPtr();
        const sf::Uint8* b = batched.getPixelsPtr();
        const std::size_t pixels = std::size_t(perSprite.getSize().x) * perSprite.getSize().y;
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < pixels; ++i)
            if (std::memcmp(a + 4 * i, b + 4 * i, 4) != 0 && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << scene << ": first at (" << first % 1920 << ", " << first / 1920 << ")";
    }

    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList drawing;
    UpdateManager updates;
    std::unique_ptr<ArenaBuilder> builder;
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<sf::RenderTexture> target;
};
} // namespace

TEST_F(BatchedDrawingDisplay, ArenaWithBulletsTurnedPlayersAndInactiveObjectsLooksTheSame)
{
    for (const auto& object : objects.getGameObjects())
    {
        if (object->hasType(Level) && !object->hasType(Bullet))
            object->reset();
    }
    // Each tile layer of the arena uses one tileset, so each is one draw call.
    for (const auto& component : drawing.getRenderComponents())
    {
        const auto layer = std::dynamic_pointer_cast<LayerComponent>(component);
        if (layer)
        {
            EXPECT_EQ(layer->getRunCount(), 1u);
        }
    }

    const auto players = objects.getPlayers();
    ASSERT_EQ(players.size(), 4u);
    const float angles[] = {0.f, 37.5f, 90.f, 213.25f};
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        players[i]->setPosition(300.f + 400.f * float(i) + 0.37f * float(i), 500.f + 0.61f * float(i));
        players[i]->setRotation(angles[i]);
    }

    // Bullets at fractional positions all over the screen, crowding the players; some turned,
    // one in seven left inactive where it would show.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20.f, 1930.f);
    std::uniform_real_distribution<float> y(-20.f, 1090.f);
    int index = 0;
    for (const auto& bullet : objects.getBullets())
    {
        bullet->setPosition(x(random), y(random));
        bullet->setRotation(index % 5 == 0 ? float(index % 360) : 0.f);
        bullet->setActive(index % 7 != 0);
        ++index;
    }
    placeSprites();
    expectSamePixels("every player in");

    // A knocked-out player between the others, a bare background, and no bullets at all.
    players[1]->setActive(false);
    for (const auto& object : objects.getGameObjects())
        if (object->hasType(Foreground))
            object->setActive(false);
    expectSamePixels("one player out, no foreground");
    for (const auto& bullet : objects.getBullets())
        bullet->setActive(false);
    expectSamePixels("no bullets");
}

// Crowds at the left and right edges, where the batch splits its draws at the sprites that
// cross the edge: where they overlap, the order of drawing must still show.
TEST_F(BatchedDrawingDisplay, ScaledTintedAndTurnedBulletsCrowdingTheEdgesLookTheSame)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-40.f, 60.f);
    std::uniform_real_distribution<float> down(-40.f, 1120.f);
    std::uniform_int_distribution<int> channel(0, 255);
    const sf::Vector2f scales[] = {{1.f, 1.f}, {0.5f, 0.5f}, {1.5f, 0.75f}, {2.25f, 2.25f}};
    int index = 0;
    for (const auto& bullet : objects.getBullets())
    {
        const float x = across(random);
        bullet->setPosition(index % 2 == 0 ? x : 1920.f - 16.f - x, down(random));
        bullet->setRotation(index % 3 == 0 ? float(index % 360) + 0.25f : 0.f);
        bullet->setActive(true);
        const auto& sprite = bullet->getComponent<SpriteComponent>()->getSprite();
        sprite->setScale(scales[index % 4]);
        sprite->setColor(sf::Color(sf::Uint8(channel(random)), sf::Uint8(channel(random)), sf::Uint8(channel(random)),
                                   sf::Uint8(128 + channel(random) / 2)));
        ++index;
    }
    placeSprites();
    expectSamePixels("crowded edges");
}
