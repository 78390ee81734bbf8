// Base of every component: a piece of behaviour, drawing or physics attached to one GameObject.
#pragma once

#include <memory>

class GameObject;

class Component
{
public:
    // The component shares ownership of its owner, and the owner of its components: the cycle
    // is broken only at shut-down, when Game empties every object's component list.
    explicit Component(std::shared_ptr<GameObject> owner);
    virtual ~Component();

    virtual bool init();
    virtual void update(float deltaTime);
    // Puts this component's own state back to how a match starts; the owner is already back
    // at its spawn position and active. Most components keep nothing that a match changes.
    virtual void reset() {}
    // Drops what this component shares with other components, so that emptying the owner's
    // component list frees them all; a body and its colliders hold each other.
    virtual void release() {}

    const std::shared_ptr<GameObject>& getOwner() const { return owner; }

protected:
    std::shared_ptr<GameObject> owner;
};
