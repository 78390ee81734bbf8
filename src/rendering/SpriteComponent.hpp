// Draws one sprite that follows its owner: the owner's position is the unrotated sprite's
// top-left corner, and the sprite turns about its centre.
#pragma once

#include "rendering/RenderComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

class SpriteComponent : public RenderComponent
{
public:
    SpriteComponent(std::int32_t layer, std::shared_ptr<GameObject> owner);
    ~SpriteComponent() override;

    // The sprite is shared, not copied: several components may draw the same sprite object,
    // and the sprite itself does not own its texture (the asset registry does).
    void setSprite(std::shared_ptr<sf::Sprite> sprite);
    const std::shared_ptr<sf::Sprite>& getSprite() const { return sprite; }
    sf::Vector2f getHalfSize() const { return halfSize; }

    void update(float deltaTime) override;
    // The sprite back on the owner's spawn position, before the first update moves it there.
    void reset() override;
    void draw(sf::RenderTarget& target) override;
    void drawBatched(sf::RenderTarget& target, SpriteBatch& batch) override;

private:
    std::shared_ptr<sf::Sprite> sprite;
    sf::Vector2f halfSize;
};
