#include "gameplay/ControllerComponent.hpp"

#include "base/StateBuffer.hpp"
#include "objects/GameObject.hpp"
#include "physics/RigidBodyComponent.hpp"

ControllerComponent::ControllerComponent(std::shared_ptr<GameObject> owner, sf::Vector2f direction, float speed)
    : Component(std::move(owner)), direction(direction), speed(speed)
{
}

ControllerComponent::~ControllerComponent() = default;

bool ControllerComponent::init()
{
    rigidBody = owner->getComponent<RigidBodyComponent>();
    return true;
}

void ControllerComponent::saveState(StateWriter& writer) const
{
    writer.beginPart("controller");
    writer.write(direction);
}

bool ControllerComponent::loadState(StateReader& reader) { return reader.read(direction); }
