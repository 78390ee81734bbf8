// The arena's reactions to contacts: a bullet knocks out the player it touches, and a dashing
// player throws the player it runs into along its dash. Decided by the owners' type flags and
// the players' controllers; the physics step calls it for every contact it finds. A player it
// knocks out is switched off at once, so it meets nothing more in the step.
#pragma once

#include "physics/ContactReaction.hpp"

class ContactRules : public ContactReaction
{
public:
    // One instance serves every body: the rules keep no state.
    static const ContactRules& instance();

    void react(RigidBodyComponent& self, RigidBodyComponent& other) const override;
};
