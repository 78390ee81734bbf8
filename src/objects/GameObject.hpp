// A thing in the world: a position and a turn, an id, type flags, a name, an active flag, a
// spawn position and an ordered list of components. The position, turn and active flag are the
// object's state: kept in a simulation's state arena when it is built for one, else in the
// object itself.
#pragma once

#include "objects/Component.hpp"
#include "objects/StateArena.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;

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

class GameObject
{
public:
    GameObject(std::string name, std::uint32_t type);
    // With an arena, the object's state is made there, in its order.
    GameObject(std::string name, std::uint32_t type, sf::Vector2f position, StateArena* arena = nullptr);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // What of the object a simulation changes, as plain data.
    struct State
    {
        sf::Vector2f position;
        float rotation; // degrees, 0 to 360
        std::uint32_t active;
    };
    sf::Vector2f getPosition() const { return state->position; }
    void setPosition(sf::Vector2f position) { state->position = position; }
    void setPosition(float x, float y) { state->position = {x, y}; }
    void move(sf::Vector2f offset) { state->position += offset; }
    void move(float x, float y) { state->position += sf::Vector2f(x, y); }
    float getRotation() const { return state->rotation; }
    // Kept in 0 to 360, as a drawable's turn is.
    void setRotation(float angle);
    const State& getState() const { return *state; }
    // The arena the object keeps its state in; empty when it keeps it itself.
    StateArena* getStateArena() const { return arena; }
    // Where a component of this object keeps its state, starting as own: in the object's arena
    // when it has one, else own itself.
    template <class T>
    T& keepState(T& own, const char* part) const
    {
        return arena ? arena->make(own, describe(), part) : own;
    }
    // Tells the listeners the active flag as it is: a state restored behind their backs.
    void announceActivity() const;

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
        if (value == isActive())
            return;
        state->active = value ? 1u : 0u;
        announceActivity();
    }
    // The listener must remove itself before it goes.
    void addActivityListener(ActivityListener* listener, std::uint32_t key);
    void removeActivityListener(const ActivityListener* listener);
    // Back to the spawn state a match starts from: active, at the spawn position, unturned, and
    // every component reset in list order.
    void reset();
    // Releases the components; shut-down calls it to break the object-component cycles.
    void clearComponents();

    std::int32_t getId() const { return id; }
    std::uint32_t getType() const { return type; }
    bool hasType(std::uint32_t flags) const { return (type & flags) != 0; }
    const std::string& getName() const { return name; }
    // The name and the id, to tell objects of one name apart.
    std::string describe() const;
    bool isActive() const { return state->active != 0; }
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
    State ownState{};
    State* state = &ownState;
    StateArena* arena = nullptr;
    sf::Vector2f spawnPosition;
    std::vector<std::shared_ptr<Component>> components;
    std::vector<Listening> listeners;
};
