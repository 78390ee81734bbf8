// Draws the tiles of one map layer in order. The tile sprites are merged once, when the layer
// is built, into static runs of triangles, one per stretch of tiles sharing a texture; drawn
// one by one or as those runs, the layer fills the same pixels. A run whose tiles are opaque
// throughout is drawn without blending, which gives the same pixels for less work: a software
// renderer spends much of a frame blending a full-screen background. Animated tiles each get a
// run of their own, rewritten when their frame changes, driven by the time updates receive.
#pragma once

#include "rendering/RenderComponent.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

namespace sf
{
class Texture;
}

// One tile as a map places it: which part of which image, where, and how it is turned. A small
// value, so a layer of many tiles costs little more than the vertices it is drawn with; the
// texture is not owned (the asset registry keeps it).
struct TilePlacement
{
    const sf::Texture* texture = nullptr;
    sf::IntRect rect;
    sf::Vector2f position;
    sf::Vector2f origin;
    float rotation = 0.f;
    sf::Vector2f scale{1.f, 1.f};
    // Multiplies the tile's pixels: a layer's tint and, in alpha, its opacity.
    sf::Color color = sf::Color::White;
};

struct TileFrame
{
    const sf::Texture* texture = nullptr;
    sf::IntRect rect;
    float seconds = 0.f;
};

// The frames that placement number placement cycles through, from the first at time 0.
struct TileAnimation
{
    std::size_t placement = 0;
    std::vector<TileFrame> frames;
};

// The sprite that draws the tile.
sf::Sprite spriteOf(const TilePlacement& tile);
TilePlacement placementOf(const sf::Sprite& sprite);

class LayerComponent : public RenderComponent
{
public:
    // The tile sprites are shared with whoever built them; the layer only draws them. They are
    // read once here: a tile moved or re-textured later keeps its old place in the runs.
    LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                   std::vector<std::shared_ptr<sf::Drawable>> tiles);
    // A layer of placed tiles, the form a map's layers take: no object per tile.
    LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner, std::vector<TilePlacement> placements,
                   std::vector<TileAnimation> animations = {});
    ~LayerComponent() override;

    // Plays the animations on: each placement shows the frame its animation has reached.
    void update(float deltaTime) override;
    // Back to every animation's first frame.
    void reset() override;
    bool isAnimated() const { return !animations.empty(); }

    // Every tile on its own.
    void draw(sf::RenderTarget& target) override;
    // The prebuilt runs.
    void drawBatched(sf::RenderTarget& target, SpriteBatch& batch) override;

    // The tiles of a layer built from drawables; empty for one of placed tiles.
    const std::vector<std::shared_ptr<sf::Drawable>>& getTiles() const { return tiles; }
    const std::vector<TilePlacement>& getPlacements() const { return placements; }
    // How many draw calls a batched frame spends on the layer.
    std::size_t getRunCount() const { return runs.size(); }

private:
    // Consecutive sprite tiles with one texture, or a single tile that is not a sprite.
    enum class Cover : std::uint8_t
    {
        Unknown, // decided at the first batched draw, when a GL context is sure to exist
        Opaque,
        Translucent
    };
    struct Run
    {
        const sf::Texture* texture = nullptr;
        std::vector<sf::Vertex> vertices;
        const sf::Drawable* drawable = nullptr;
        Cover cover = Cover::Unknown;
        // Holds one animated tile alone, so its frames may change texture.
        bool animated = false;
    };
    struct Playing
    {
        TileAnimation animation;
        std::size_t run = 0;
        std::size_t frame = 0;
        double cycle = 0.;
    };

    static Cover coverOf(const Run& run);
    void addSprite(const sf::Sprite& sprite);
    void showFrames();

    std::vector<std::shared_ptr<sf::Drawable>> tiles;
    std::vector<TilePlacement> placements;
    std::vector<Run> runs;
    std::vector<Playing> animations;
    double clock = 0.;
};
