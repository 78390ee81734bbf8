#include "objects/GameObject.hpp"

#include "base/StateBuffer.hpp"

#include <algorithm>

std::int32_t GameObject::nextId = 0;

GameObject::GameObject(std::string name, std::uint32_t type) : GameObject(std::move(name), type, {0.f, 0.f}) {}

GameObject::GameObject(std::string name, std::uint32_t type, sf::Vector2f position)
    : id(nextId++), type(type), name(std::move(name)), spawnPosition(position)
{
    components.reserve(5);
    setPosition(position);
}

void GameObject::addComponent(std::shared_ptr<Component> component) { components.push_back(std::move(component)); }

void GameObject::clearComponents()
{
    for (const auto& component : components)
        component->release();
    components.clear();
}

void GameObject::addActivityListener(ActivityListener* listener, std::uint32_t key)
{
    listeners.push_back({listener, key});
}

void GameObject::removeActivityListener(const ActivityListener* listener)
{
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const Listening& listening) { return listening.listener == listener; }),
                    listeners.end());
}

void GameObject::reset()
{
    setActive(true);
    setPosition(spawnPosition);
    setRotation(0.f);
    for (const auto& component : components)
        component->reset();
}

void GameObject::saveState(StateWriter& writer) const
{
    if (writer.notesParts())
        writer.beginObject(name + " (object " + std::to_string(id) + ")");
    writer.beginPart("object");
    writer.write(active);
    writer.write(getPosition());
    writer.write(getRotation());
    for (const auto& component : components)
        component->saveState(writer);
}

bool GameObject::loadState(StateReader& reader)
{
    bool wasActive = false;
    sf::Vector2f position;
    float rotation = 0.f;
    if (!reader.read(wasActive) || !reader.read(position) || !reader.read(rotation))
        return false;
    setPosition(position);
    setRotation(rotation);
    setActive(wasActive);
    for (const auto& component : components)
        if (!component->loadState(reader))
            return false;
    return true;
}

bool followActivity(std::vector<std::uint32_t>& activeIndices, std::uint32_t index, bool active)
{
    const auto position = std::lower_bound(activeIndices.begin(), activeIndices.end(), index);
    const bool listed = position != activeIndices.end() && *position == index;
    if (active == listed)
        return false;
    if (active)
        activeIndices.insert(position, index);
    else
        activeIndices.erase(position);
    return true;
}
