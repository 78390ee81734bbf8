/*
 * Draws a layer of tiles, either one by one or as runs of triangles built ahead. Neighbouring
 * sprites with the same texture share a run, while an animated tile and a drawable that is no
 * sprite each get their own. Update advances one clock for all animations, and showFrames rewrites
 * only the runs whose frame has changed. The order of the runs is the order of the tiles, so both
 * ways of drawing stack them alike.
 */
#include "rendering/LayerComponent.hpp"

#include "rendering/SpriteBatch.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>

sf::Sprite spriteOf(const TilePlacement& tile)
{
    sf::Sprite sprite;
    if (tile.texture)
        sprite.setTexture(*tile.texture, false);
    // Must follow setTexture: a blank sprite given its first texture takes the whole texture as
    // its rectangle, even with false.
    sprite.setTextureRect(tile.rect);
    sprite.setOrigin(tile.origin);
    sprite.setPosition(tile.position);
    sprite.setRotation(tile.rotation);
    sprite.setScale(tile.scale);
    sprite.setColor(tile.color);
    return sprite;
}

TilePlacement placementOf(const sf::Sprite& sprite)
{
    return {sprite.getTexture(),  sprite.getTextureRect(), sprite.getPosition(), sprite.getOrigin(),
            sprite.getRotation(), sprite.getScale(),       sprite.getColor()};
}

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<std::shared_ptr<sf::Drawable>> tiles)
    : RenderComponent(layer, std::move(owner)), tiles(std::move(tiles))
{
    for (const auto& tile : this->tiles)
    {
        // A sprite's triangles are taken here, once. Any other drawable is kept as a plain
        // pointer, which stays valid because tiles shares its ownership.
        if (const auto* sprite = dynamic_cast<const sf::Sprite*>(tile.get()))
            addSprite(*sprite);
        else
            runs.push_back({nullptr, {}, tile.get()});
    }
}

LayerComponent::LayerComponent(std::int32_t layer, std::shared_ptr<GameObject> owner,
                               std::vector<TilePlacement> tilePlacements, std::vector<TileAnimation> tileAnimations)
    : RenderComponent(layer, std::move(owner)), placements(std::move(tilePlacements))
{
    std::vector<const TileAnimation*> animationOf(placements.size(), nullptr);
    for (const auto& animation : tileAnimations)
    {
        double cycle = 0.;
        for (const auto& frame : animation.frames)
            cycle += static_cast<double>(frame.seconds);
        // An animation without frames or with no length is passed over, and its tile is drawn as a
        // still one. This also keeps the fmod in showFrames from dividing by zero. If two usable
        // animations name one placement, the later wins.
        if (animation.placement < placements.size() && cycle > 0.)
            animationOf[animation.placement] = &animation;
    }
    for (std::size_t index = 0; index < placements.size(); ++index)
    {
        if (!animationOf[index])
        {
            addSprite(spriteOf(placements[index]));
            continue;
        }
        Run run;
        run.animated = true;
        // Set at once so that drawBatched never works out the cover from a single frame, which
        // need not hold for the next.
        run.cover = Cover::Translucent;
        runs.push_back(std::move(run));
        // The run is remembered by index because runs may still grow and move its elements.
        Playing playing{*animationOf[index], runs.size() - 1, 0, 0.};
        for (const auto& frame : playing.animation.frames)
            playing.cycle += static_cast<double>(frame.seconds);
        // An unknown frame so the first showing writes the run.
        playing.frame = playing.animation.frames.size();
        animations.push_back(std::move(playing));
    }
    showFrames();
}

void LayerComponent::update(float deltaTime)
{
    if (animations.empty())
        return;
    clock += static_cast<double>(deltaTime);
    showFrames();
}

void LayerComponent::reset()
{
    clock = 0.;
    showFrames();
}

void LayerComponent::showFrames()
{
    for (auto& playing : animations)
    {
        const auto& frames = playing.animation.frames;
        double at = std::fmod(clock, playing.cycle);
        std::size_t frame = 0;
        // With frames of 0.25, 0.5 and 0.25 seconds and a clock of 2.5, at starts as 0.5, drops to
        // 0.25 and stops at frame 1. The last frame takes whatever is left, so rounding cannot
        // carry the index past the end.
        while (frame + 1 < frames.size() && at >= static_cast<double>(frames[frame].seconds))
            at -= static_cast<double>(frames[frame++].seconds);
        if (frame == playing.frame)
            continue;
        playing.frame = frame;
        // The placement is changed along with the run, so draw shows the same frame as
        // drawBatched.
        TilePlacement& tile = placements[playing.animation.placement];
        tile.texture = frames[frame].texture;
        tile.rect = frames[frame].rect;
        Run& run = runs[playing.run];
        run.texture = tile.texture;
        run.vertices.clear();
        if (tile.texture)
            appendSpriteTriangles(run.vertices, spriteOf(tile));
    }
}

void LayerComponent::addSprite(const sf::Sprite& sprite)
{
    // A sprite without a texture draws nothing.
    if (!sprite.getTexture())
        return;
    // Only the last run is extended, to keep the drawing order: textures A, A, B, A make three
    // runs. An animated run is never joined, since showFrames clears its vertices.
    if (runs.empty() || runs.back().drawable || runs.back().animated || runs.back().texture != sprite.getTexture())
        runs.push_back({sprite.getTexture(), {}, nullptr});
    appendSpriteTriangles(runs.back().vertices, sprite);
}

LayerComponent::~LayerComponent() = default;

void LayerComponent::draw(sf::RenderTarget& target)
{
    for (const auto& tile : tiles)
        target.draw(*tile);
    for (const auto& tile : placements)
        target.draw(spriteOf(tile));
}

void LayerComponent::drawBatched(sf::RenderTarget& target, SpriteBatch& batch)
{
    // Sprites gathered from components before this one must be drawn first, or they would land on
    // top of the tiles.
    batch.flush(target);
    for (auto& run : runs)
    {
        if (run.drawable)
            target.draw(*run.drawable);
        else if (run.texture)
        {
            // Worked out at the first batched draw and then kept, as coverOf copies the whole
            // texture back into an image.
            if (run.cover == Cover::Unknown)
                run.cover = coverOf(run);
            // Blending can be left out only where every pixel is opaque, as the result is then the
            // same.
            drawTriangles(target, run.vertices, run.texture,
                          run.cover == Cover::Opaque ? sf::BlendNone : sf::BlendAlpha);
        }
    }
}

LayerComponent::Cover LayerComponent::coverOf(const Run& run)
{
    // A repeated texture wraps what a smooth one samples beyond a rectangle's edge.
    if (!run.texture || run.texture->isRepeated())
        return Cover::Translucent;
    return trianglesAreOpaque(run.vertices, run.texture->copyToImage(), run.texture->isSmooth()) ? Cover::Opaque
                                                                                                 : Cover::Translucent;
}
