#include "rendering/RenderComponent.hpp"

RenderComponent::RenderComponent(std::int32_t layer, std::shared_ptr<GameObject> owner)
    : Component(std::move(owner)), layer(layer)
{
}

RenderComponent::~RenderComponent() = default;
