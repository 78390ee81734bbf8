/*
 * Keeps an object's changeable state behind one pointer, aimed either at the object's own copy or
 * at a place in an arena, so the accessors work alike for both. A change of the active flag goes
 * out to the listeners, which can use followActivity to keep their sorted index lists in step.
 */
#include "objects/GameObject.hpp"

#include "objects/StateArena.hpp"

#include <cmath>

#include <algorithm>

std::int32_t GameObject::nextId = 0;

GameObject::GameObject(std::string name, std::uint32_t type) : GameObject(std::move(name), type, {0.f, 0.f}) {}

GameObject::GameObject(std::string name, std::uint32_t type, sf::Vector2f position, StateArena* stateArena)
    : id(nextId++), type(type), name(std::move(name)), spawnPosition(position)
{
    components.reserve(5);
    // The position must be in ownState before make copies it as the starting value; from then on
    // state points at the arena's copy.
    ownState.position = position;
    if (stateArena)
        state = &stateArena->make(ownState, describe(), "object");
    arena = stateArena;
}

std::string GameObject::describe() const { return name + " (object " + std::to_string(id) + ")"; }

void GameObject::setRotation(float angle)
{
    // fmod keeps the sign of the angle: -450 gives -90, which the next step turns into 270.
    state->rotation = std::fmod(angle, 360.f);
    if (state->rotation < 0.f)
        state->rotation += 360.f;
}

void GameObject::announceActivity() const
{
    // The loop walks the vector itself, so a listener must not add or remove listeners from inside
    // activityChanged.
    for (const Listening& listening : listeners)
        listening.listener->activityChanged(*this, listening.key);
}

void GameObject::addComponent(std::shared_ptr<Component> component) { components.push_back(std::move(component)); }

void GameObject::clearComponents()
{
    // Two passes, so that each component lets go of the others while the whole list is still
    // alive.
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
    // Listeners told here still see the old position, as it is put back afterwards; an object
    // already active tells nobody.
    setActive(true);
    setPosition(spawnPosition);
    setRotation(0.f);
    for (const auto& component : components)
        component->reset();
}

bool followActivity(std::vector<std::uint32_t>& activeIndices, std::uint32_t index, bool active)
{
    // The list must be ascending, without duplicates. With {2, 5, 9}, activating 7 finds the place
    // of 9 and gives {2, 5, 7, 9}; activating 7 again changes nothing.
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
