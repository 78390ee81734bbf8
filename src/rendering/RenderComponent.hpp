// Base of everything drawn in the world; lower layers are drawn first.
#pragma once

#include "objects/Component.hpp"

#include <cstdint>

namespace sf
{
class RenderTarget;
}

class RenderComponent : public Component
{
public:
    RenderComponent(std::int32_t layer, std::shared_ptr<GameObject> owner);
    ~RenderComponent() override;

    virtual void draw(sf::RenderTarget& target) = 0;

    std::int32_t getLayer() const { return layer; }

private:
    std::int32_t layer;
};
