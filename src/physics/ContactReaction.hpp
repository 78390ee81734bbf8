// What the game does when the physics step finds two bodies touching: the step calls it through
// RigidBodyComponent::onCollision, once for each contact and in the step's order. Physics only
// finds contacts; the rules of a game (who is knocked out, who is thrown) implement this.
#pragma once

class RigidBodyComponent;

class ContactReaction
{
public:
    // self is the body whose onCollision runs, other the body it touches.
    virtual void react(RigidBodyComponent& self, RigidBodyComponent& other) const = 0;

protected:
    ~ContactReaction() = default;
};
