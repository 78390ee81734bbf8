// A thing in the world: a transform with an id, type flags, a name, an active flag,
// a spawn position and an ordered list of components.
#pragma once

#include "objects/Component.hpp"

#include <SFML/Graphics/Transformable.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class StateReader;
class StateWriter;

// Told whenever an object's active flag changes, so a system can keep a list of the active
// objects it serves instead of asking every object every frame. The key is the listener's own.
class ActivityListener
{
public:
    virtual void activityChanged(const GameObject& object, std::uint32_t key) = 0;

protected:
    ~ActivityListener() = default;
};

// What a listener keeping the ascending indices of its active objects does when one changes:
// the index is put in or taken out as active says. True when the list changed.
bool followActivity(std::vector<std::uint32_t>& activeIndices, std::uint32_t index, bool active);

class GameObject : public sf::Transformable
{
public:
    GameObject(std::string name, std::uint32_t type);
    GameObject(std::string name, std::uint32_t type, sf::Vector2f position);

    void addComponent(std::shared_ptr<Component> component);

    // The first component whose dynamic class is T or derives from it; empty when none is.
    template <class T>
    std::shared_ptr<T> getComponent() const
    {
        for (const auto& component : components)
            if (auto match = std::dynamic_pointer_cast<T>(component))
                return match;
        return nullptr;
    }

    void setActive(bool value)
    {
        if (value == active)
            return;
        active = value;
        for (const Listening& listening : listeners)
            listening.listener->activityChanged(*this, listening.key);
    }
    // The listener must remove itself before it goes.
    void addActivityListener(ActivityListener* listener, std::uint32_t key);
    void removeActivityListener(const ActivityListener* listener);
    // Back to the spawn state a match starts from: active, at the spawn position, unturned, and
    // every component reset in list order.
    void reset();
    // The object's part of a saved simulation: its active flag, position and turn, then each
    // component's part in list order. A load sets the flag through setActive, so the systems'
    // lists follow; false when the bytes run out, the object then partly loaded.
    void saveState(StateWriter& writer) const;
    bool loadState(StateReader& reader);
    // Releases the components; shut-down calls it to break the object-component cycles.
    void clearComponents();

    std::int32_t getId() const { return id; }
    std::uint32_t getType() const { return type; }
    bool hasType(std::uint32_t flags) const { return (type & flags) != 0; }
    const std::string& getName() const { return name; }
    bool isActive() const { return active; }
    sf::Vector2f getSpawnPosition() const { return spawnPosition; }
    const std::vector<std::shared_ptr<Component>>& getComponents() const { return components; }

private:
    struct Listening
    {
        ActivityListener* listener;
        std::uint32_t key;
    };

    static std::int32_t nextId;

    std::int32_t id;
    std::uint32_t type;
    std::string name;
    bool active = false;
    sf::Vector2f spawnPosition;
    std::vector<std::shared_ptr<Component>> components;
    std::vector<Listening> listeners;
};
