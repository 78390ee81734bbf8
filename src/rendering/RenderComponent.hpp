// Base of everything drawn in the world; lower layers are drawn first.
#pragma once

#include "objects/Component.hpp"

#include <cstdint>

namespace sf
{
class RenderTarget;
}

class SpriteBatch;

class RenderComponent : public Component
{
public:
    RenderComponent(std::int32_t layer, std::shared_ptr<GameObject> owner);
    ~RenderComponent() override;

    virtual void draw(sf::RenderTarget& target) = 0;
    // The same pixels as draw, with what can be merged handed to the frame's batch. By default
    // the batch is drawn first and then the component on its own.
    virtual void drawBatched(sf::RenderTarget& target, SpriteBatch& batch);

    std::int32_t getLayer() const { return layer; }

private:
    std::int32_t layer;
};
