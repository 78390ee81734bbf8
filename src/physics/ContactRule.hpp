// One line of the table by which a program tells its world which bodies meet: two categories
// (bit sets, matched against the bodies' categoryBits), the shapes the contact is tested
// between, and what a contact does. The world applies the first rule that matches a pair, in
// the order of its walk (the body added earlier is bodyA).
#pragma once

#include <cstdint>
#include <vector>

enum class ContactShapes : std::uint8_t
{
    CircleCircle,
    CircleBox, // bodyA's circle against bodyB's box
    BoxCircle  // bodyA's box against bodyB's circle: the normal is turned to point at bodyA
};

struct ContactRule
{
    std::uint32_t categoryA; // matched by a bodyA whose category shares a bit with it
    std::uint32_t categoryB;
    ContactShapes shapes;
    bool resolve; // a CollisionData record, pushed apart by resolveCollisions
    bool report;  // bodyA.onCollision(bodyB)
    // Also matches with the two categories swapped; the shapes then swap sides with them.
    bool eitherOrder = false;
};

using ContactRuleTable = std::vector<ContactRule>;

// The categories a body of the category meets under some rule: the mask that lets through
// exactly the pairs the rules can use.
std::uint32_t categoriesMet(const ContactRuleTable& rules, std::uint32_t category);
