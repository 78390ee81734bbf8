// Draws into an off-screen texture and reads the pixels back; needs a display (Xvfb will do).
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
// Both the clear colour in render() and the value blank() compares against, so a pixel equal to it
// means nothing was drawn there.
const sf::Color background = sf::Color::Black;

class DrawListDisplay : public ::testing::Test
{
protected:
    // A skip or a fatal failure here keeps the test body from running, but TearDown still runs; it
    // copes because the vectors are then empty and it never touches target.
    void SetUp() override
    {
        // Without a display the graphics library aborts the whole run; skip visibly instead.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        target = std::make_unique<sf::RenderTexture>();
        ASSERT_TRUE(target->create(320, 240));
    }

    // Bodies hold their colliders and objects hold their components, while each component was
    // handed its owner, and each collider its body, in return. Emptying both containers cuts any
    // cycle of shared pointers that would outlive the fixture.
    void TearDown() override
    {
        for (const auto& body : bodies)
            body->colliders.clear();
        for (const auto& object : objects)
            object->clearComponents();
    }

    // Also stored in objects, so the owner lives until the end of the test even when the caller
    // drops the returned pointer, and TearDown can reach it.
    std::shared_ptr<GameObject> makeObject(std::uint32_t type, sf::Vector2f position, bool active = true)
    {
        auto object = std::make_shared<GameObject>("Thing", type, position);
        object->setActive(active);
        objects.push_back(object);
        return object;
    }

    // A sprite keeps only a pointer to its texture, so the texture is stored in textures, behind a
    // unique_ptr so that growth of the vector does not move it. Each call makes a new texture: two
    // sprites of one colour still differ in texture unless one is copied from the other.
    std::shared_ptr<sf::Sprite> makeSprite(sf::Vector2u size, sf::Color colour)
    {
        sf::Image image;
        image.create(size.x, size.y, colour);
        textures.push_back(std::make_unique<sf::Texture>());
        textures.back()->loadFromImage(image);
        return std::make_shared<sf::Sprite>(*textures.back());
    }

    // A sprite component placed as the frame loop leaves it: installed, then updated once.
    std::shared_ptr<SpriteComponent> addSprite(std::int32_t layer, sf::Vector2f position, sf::Vector2u size,
                                               sf::Color colour, bool active = true)
    {
        const auto object = makeObject(Menu, position, active);
        auto component = std::make_shared<SpriteComponent>(layer, object);
        object->addComponent(component);
        component->setSprite(makeSprite(size, colour));
        // The owner's position and rotation reach the sprite here, so a test that changes either
        // afterwards must call update again before rendering.
        component->update(0.f);
        list.addRenderComponent(component);
        return component;
    }

    // The type serves as both the owner's type and the body's category bits, which pick the
    // overlay colour. The list receives the body before it has colliders; addCollider attaches
    // them later.
    std::shared_ptr<RigidBodyComponent> addBody(std::uint32_t type, sf::Vector2f position)
    {
        const auto object = makeObject(type, position);
        auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
        body->categoryBits = type;
        object->addComponent(body);
        bodies.push_back(body);
        list.addRigidBody(body);
        return body;
    }

    // Collider is named by the caller and Shape is deduced: a float radius for a circle, a vector
    // of width and height for a box. The collider is registered with both the body and its owner.
    template <class Collider, class Shape>
    void addCollider(const std::shared_ptr<RigidBodyComponent>& body, Shape shape)
    {
        auto collider = std::make_shared<Collider>(false, shape, body->getOwner(), body);
        body->colliders.push_back(collider);
        body->getOwner()->addComponent(collider);
        body->update(0.f); // colliders follow the owner
    }

    // Returns a reference to pixels, which the next call overwrites; to compare two frames, copy
    // the first. display() must come before the texture is read, since it is what brings the
    // texture up to date.
    const sf::Image& render()
    {
        target->clear(background);
        list.draw(*target);
        target->display();
        pixels = target->getTexture().copyToImage();
        return pixels;
    }

    // Looks at the last rendered frame, so render() has to run first: an image of size zero would
    // count as blank.
    bool blank() const
    {
        for (unsigned y = 0; y < pixels.getSize().y; ++y)
            for (unsigned x = 0; x < pixels.getSize().x; ++x)
                if (pixels.getPixel(x, y) != background)
                    return false;
        return true;
    }

    DrawList list;
    std::unique_ptr<sf::RenderTexture> target; // made only once a display is known to be there
    sf::Image pixels;
    std::vector<std::unique_ptr<sf::Texture>> textures;
    std::vector<std::shared_ptr<GameObject>> objects;
    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
};
} // namespace

// Red covers 0-90, green 30-90, blue 60-90: only the order 1, 2, 3 leaves three bands.
TEST_F(DrawListDisplay, DrawsLayersFromLowestToHighestWhateverTheInsertionOrder)
{
    addSprite(3, {60.f, 0.f}, {30, 40}, sf::Color::Blue);
    const auto layerOwner = makeObject(Level | Background, {0.f, 0.f});
    auto tile = makeSprite({90, 40}, sf::Color::Red);
    auto layer = std::make_shared<LayerComponent>(1, layerOwner, std::vector<std::shared_ptr<sf::Drawable>>{tile});
    layerOwner->addComponent(layer);
    list.addRenderComponent(layer);
    addSprite(2, {30.f, 0.f}, {60, 40}, sf::Color::Green);

    // At x 45 red and green overlap and at x 75 all three do, so each sample shows which layer was
    // drawn last.
    const sf::Image& image = render();
    EXPECT_EQ(image.getPixel(15, 20), sf::Color::Red);
    EXPECT_EQ(image.getPixel(45, 20), sf::Color::Green);
    EXPECT_EQ(image.getPixel(75, 20), sf::Color::Blue);
}

TEST_F(DrawListDisplay, SkipsComponentsOfInactiveOwnersWhereverTheySit)
{
    addSprite(1, {0.f, 0.f}, {30, 30}, sf::Color::Red, false);
    addSprite(2, {40.f, 0.f}, {30, 30}, sf::Color::Green);
    // Shares its place with the active green sprite and sits on a higher layer, so drawing it by
    // mistake would hide the green.
    addSprite(3, {40.f, 0.f}, {30, 30}, sf::Color::Blue, false);
    const sf::Image& image = render();
    EXPECT_EQ(image.getPixel(15, 15), background);
    EXPECT_EQ(image.getPixel(55, 15), sf::Color::Green);
}

TEST_F(DrawListDisplay, SpriteSitsOnItsTopLeftCornerAndTurnsAboutItsCentre)
{
    const auto sprite = addSprite(0, {100.f, 100.f}, {64, 32}, sf::Color::White);
    // The sprite covers x 100 to 163 and y 100 to 131; the background samples lie one pixel
    // outside those limits.
    const sf::Image& upright = render();
    EXPECT_EQ(upright.getPixel(100, 100), sf::Color::White);
    EXPECT_EQ(upright.getPixel(163, 131), sf::Color::White);
    EXPECT_EQ(upright.getPixel(99, 100), background);
    EXPECT_EQ(upright.getPixel(100, 99), background);
    EXPECT_EQ(upright.getPixel(164, 131), background);
    EXPECT_EQ(upright.getPixel(163, 132), background);

    // A quarter turn about (132, 116) stands the sprite up: 32 wide from x 116, 64 high from y 84.
    sprite->getOwner()->setRotation(90.f);
    sprite->update(0.f);
    // This refills the image that upright refers to, so the upright checks must come before it.
    // The two white samples lie outside the upright rectangle and the two background ones inside
    // it, so an unturned sprite fails all four.
    const sf::Image& turned = render();
    EXPECT_EQ(turned.getPixel(120, 88), sf::Color::White);
    EXPECT_EQ(turned.getPixel(144, 144), sf::Color::White);
    EXPECT_EQ(turned.getPixel(105, 110), background);
    EXPECT_EQ(turned.getPixel(155, 110), background);
}

// Player circle at (20, 20) radius 20, bullet circle at (120, 20) radius 10, blocker box at
// (200, 20) size 40 x 20; outlines are one pixel outside each shape. Each body's category is its
// type, and the colours are the first whose bits it meets.
TEST_F(DrawListDisplay, ColliderOverlayOutlinesEachCategoryInTheColourHandedIn)
{
    // Order matters: the player's body meets both entries and takes green because that comes
    // first. The bullet's meets only the second, and the blocker's meets neither, so it gets the
    // fallback yellow.
    list.setColliderColours({{{Player, sf::Color::Green}, {Bullet | Player, sf::Color::Red}}, sf::Color::Yellow});
    // The position is the top left corner of the circle's bounding box, so the centre is (40, 40)
    // and the outline's top lies at y 19.
    addCollider<CircleCollisionComponent>(addBody(Player | Level, {20.f, 20.f}), 20.f);
    addCollider<CircleCollisionComponent>(addBody(Bullet | Level, {120.f, 20.f}), 10.f);
    addCollider<BoxCollisionComponent>(addBody(Blocker | Level, {200.f, 20.f}), sf::Vector2f(40.f, 20.f));
    list.showColliders = true;
    const sf::Image& image = render();
    EXPECT_EQ(image.getPixel(40, 19), sf::Color::Green);   // top of the player's circle
    EXPECT_EQ(image.getPixel(40, 40), background);         // hollow
    EXPECT_EQ(image.getPixel(130, 19), sf::Color::Red);    // top of the bullet's circle
    EXPECT_EQ(image.getPixel(199, 30), sf::Color::Yellow); // left side of the blocker's box
    EXPECT_EQ(image.getPixel(220, 19), sf::Color::Yellow); // top side
    EXPECT_EQ(image.getPixel(220, 30), background);
}

TEST_F(DrawListDisplay, DrawsNothingForAnEmptyLayerAnInactiveOwnerOrAHiddenOverlay)
{
    using Build = std::function<void()>;
    const std::pair<const char*, Build> cases[] = {
        {"layer without tiles",
         [&] {
             const auto owner = makeObject(Level | Foreground, {0.f, 0.f});
             auto layer = std::make_shared<LayerComponent>(3, owner, std::vector<std::shared_ptr<sf::Drawable>>{});
             owner->addComponent(layer);
             list.addRenderComponent(layer);
         }},
        {"inactive owner",
         [&] {
             addSprite(0, {10.f, 10.f}, {50, 50}, sf::Color::White, false);
         }},
        {"overlay switched off",
         [&] {
             // showColliders is left as a new DrawList has it; each test gets its own fixture, so
             // the overlay test's setting does not carry over.
             addCollider<CircleCollisionComponent>(addBody(Player | Level, {20.f, 20.f}), 20.f);
         }},
    };
    for (const auto& [name, build] : cases)
    {
        // Drops what the previous case registered, so each frame shows one case alone.
        list.clear();
        build();
        render();
        EXPECT_TRUE(blank()) << name;
    }
}

// Overlapping drawables in one layer and sprites of alternating textures in the next: the
// batches must break wherever the texture changes, or the later ones would be covered.
TEST_F(DrawListDisplay, BatchedDrawingKeepsTheOrderAcrossTexturesAndOtherDrawables)
{
    const auto red = makeSprite({40, 40}, sf::Color::Red);
    const auto green = makeSprite({40, 40}, sf::Color::Green);
    // The copy shares red's texture, but green lies between them in drawing order, so the two
    // cannot join one run.
    auto alsoRed = std::make_shared<sf::Sprite>(*red);
    red->setPosition(0.f, 0.f);
    green->setPosition(20.f, 0.f);
    alsoRed->setPosition(40.f, 0.f);
    auto square = std::make_shared<sf::RectangleShape>(sf::Vector2f(20.f, 20.f));
    square->setFillColor(sf::Color::Blue);
    square->setPosition(50.f, 10.f);
    const auto owner = makeObject(Level | Background, {0.f, 0.f});
    auto layer = std::make_shared<LayerComponent>(
        0, owner, std::vector<std::shared_ptr<sf::Drawable>>{red, green, alsoRed, square});
    owner->addComponent(layer);
    list.addRenderComponent(layer);
    // Red, green, red again and the square make four runs. Merging the two reds would put the
    // second under green at x 45.
    EXPECT_EQ(layer->getRunCount(), 4u);

    // Sprite components: white, yellow, white, each 20 to the right of the last, all overlapping.
    const auto white = addSprite(1, {100.f, 0.f}, {40, 40}, sf::Color::White);
    addSprite(1, {120.f, 0.f}, {40, 40}, sf::Color::Yellow);
    const auto alsoWhite = addSprite(1, {140.f, 0.f}, {40, 40}, sf::Color::White);
    // addSprite gave this component a texture of its own; a copy of white's sprite makes the
    // textures alternate between two. The copy also brings white's position, so the update below
    // is needed to move it back to x 140.
    alsoWhite->setSprite(std::make_shared<sf::Sprite>(*white->getSprite()));
    alsoWhite->update(0.f);

    list.drawMode = DrawMode::PerSprite;
    // Held by value, because the batched render below overwrites the shared image.
    const sf::Image perSprite = render();
    list.drawMode = DrawMode::Batched;
    const sf::Image& batched = render();
    EXPECT_EQ(batched.getPixel(30, 5), sf::Color::Green);
    EXPECT_EQ(batched.getPixel(45, 5), sf::Color::Red);
    EXPECT_EQ(batched.getPixel(55, 15), sf::Color::Blue);
    EXPECT_EQ(batched.getPixel(130, 5), sf::Color::Yellow);
    EXPECT_EQ(batched.getPixel(150, 5), sf::Color::White);
    // Covers the whole 320 x 240 target; ASSERT stops at the first mismatch instead of reporting
    // up to 76,800 of them.
    for (unsigned y = 0; y < 240; ++y)
        for (unsigned x = 0; x < 320; ++x)
            ASSERT_EQ(batched.getPixel(x, y), perSprite.getPixel(x, y)) << x << ", " << y;
}
