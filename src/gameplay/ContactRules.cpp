/*
 * Sorts a contact by the two owners' types, whichever way round they arrive: a bullet switches the
 * player off, and two players exchange knockback only if at least one is dashing. Other pairs
 * return without touching either body.
 */
#include "gameplay/ContactRules.hpp"

#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/RigidBodyComponent.hpp"

namespace
{
constexpr float dashKnockback = 30000.f;

void stop(RigidBodyComponent& body)
{
    body.acceleration = {0.f, 0.f};
    body.velocity = {0.f, 0.f};
}

// Out of the match: the match sees the player go and tells of it once.
void knockOut(GameObject& player) { player.setActive(false); }
} // namespace

const ContactRules& ContactRules::instance()
{
    static const ContactRules rules;
    return rules;
}

void ContactRules::react(RigidBodyComponent& self, RigidBodyComponent& other) const
{
    GameObject& selfOwner = *self.getOwner();
    GameObject& otherOwner = *other.getOwner();
    const bool selfPlayer = selfOwner.getType() & Player;
    const bool otherPlayer = otherOwner.getType() & Player;
    if (selfPlayer && (otherOwner.getType() & Bullet))
    {
        knockOut(selfOwner);
        return;
    }
    if ((selfOwner.getType() & Bullet) && otherPlayer)
    {
        knockOut(otherOwner);
        return;
    }
    if (!selfPlayer || !otherPlayer)
        return;

    const auto selfController = selfOwner.getComponent<PlayerController>();
    const auto otherController = otherOwner.getComponent<PlayerController>();
    if (!selfController || !otherController)
        return;
    const bool selfDashing = selfController->isDashing();
    const bool otherDashing = otherController->isDashing();
    if (!selfDashing && !otherDashing)
        return;

    // What was already queued on either body is dropped first, so the impulses added below are the
    // only ones pending.
    self.impulses.clear();
    other.impulses.clear();
    if (selfDashing)
        stop(self);
    if (otherDashing)
        stop(other);
    // Each body is pushed by the other's dash. If only self dashes, self stops with no impulse and
    // other gets self's direction times 30000; if both dash, both stop and each is thrown along
    // the other's direction.
    if (otherDashing)
        self.impulses.push_back(otherController->getDirection() * dashKnockback);
    if (selfDashing)
        other.impulses.push_back(selfController->getDirection() * dashKnockback);
}
