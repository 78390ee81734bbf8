// The world knows no program's categories: any table it is handed decides which bodies meet.
#include "objects/GameObject.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/ContactRule.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One bit per category, so that a mask can name several of them at once.
constexpr std::uint32_t ship = 0x1;
constexpr std::uint32_t rock = 0x2;
constexpr std::uint32_t everything = ~std::uint32_t(0);

// Ships bounce off each other and hear of the rocks they touch.
const ContactRuleTable shipsAndRocks = {
    {ship, ship, ContactShapes::CircleCircle, true, true},
    {ship, rock, ContactShapes::CircleCircle, false, true, true},
};
// Rocks meet rocks too: every body is then a hub.
const ContactRuleTable rocksToo = {
    {ship, ship, ContactShapes::CircleCircle, true, true},
    {rock, rock, ContactShapes::CircleCircle, false, true},
};

// The bits one body gets: what it is, and which categories it is willing to meet.
struct BodyPlan
{
    std::uint32_t category;
    std::uint32_t mask;
};

// Two circles of radius 10, the second 5 pixels right of the first: they overlap.
class TwoCircles
{
public:
    // The order of the two plans is the order in which the world gets the bodies, and so the order
    // of the names in the logged line.
    TwoCircles(const ContactRuleTable& rules, BodyPlan first, BodyPlan second)
    {
        world.setContactRules(rules);
        add(first, 0.f);
        add(second, 5.f);
    }
    ~TwoCircles()
    {
        // The body is looked up through its owner, so its colliders must go before the owner's
        // components; after clearComponents the lookup would have nothing to find.
        for (const auto& object : objects)
        {
            object->getComponent<RigidBodyComponent>()->colliders.clear();
            object->clearComponents();
        }
    }
    TwoCircles(const TwoCircles&) = delete;
    TwoCircles& operator=(const TwoCircles&) = delete;

    PhysicsWorld world;

private:
    void add(BodyPlan plan, float x)
    {
        // The object's own type stays 0: category and mask are set directly on the body, so the
        // result rests on the rule table alone. The name matters only for the expected log lines.
        auto object = std::make_shared<GameObject>(plan.category == ship ? "Ship" : "Rock", 0, sf::Vector2f(x, 0.f));
        object->setActive(true);
        auto body = std::make_shared<RigidBodyComponent>(object, 0.f, 1.f);
        body->categoryBits = plan.category;
        body->maskBits = plan.mask;
        auto circle = std::make_shared<CircleCollisionComponent>(false, 10.f, object, body);
        body->colliders.push_back(circle);
        object->addComponent(body);
        object->addComponent(circle);
        objects.push_back(object);
        world.addBody(body);
    }

    std::vector<std::shared_ptr<GameObject>> objects;
};
} // namespace

TEST(ContactRuleTable, AnyProgramsCategoriesMeetByItsRulesAndMasks)
{
    const std::string shipMeetsShip = "Collision between Ship and Ship";
    const std::string rockMeetsShip = "Collision between Rock and Ship";
    const std::string rockMeetsRock = "Collision between Rock and Rock";
    struct Case
    {
        const char* name;
        // A reference, so rows can share a table. The empty table of the last row is a temporary
        // that lives as long as the array, because the braces bind it directly to this member.
        const ContactRuleTable& rules;
        BodyPlan first;
        BodyPlan second;
        // Collision records left after the step; a pair whose rule only reports the contact leaves
        // 0 but still logs a line.
        std::size_t records;
        std::vector<std::string> lines;
    };
    // Every row has the same overlap, so only rules and masks can change the outcome. In the
    // fourth row the second ship accepts everything, yet the first one's mask lacks ships, and
    // that alone keeps them apart.
    const Case cases[] = {
        {"two ships bounce", shipsAndRocks, {ship, everything}, {ship, everything}, 1, {shipMeetsShip}},
        {"a rock hears of a ship, either way round", shipsAndRocks, {rock, ship}, {ship, rock}, 0, {rockMeetsShip}},
        {"rocks meet no rule", shipsAndRocks, {rock, everything}, {rock, everything}, 0, {}},
        {"a mask that leaves out ships", shipsAndRocks, {ship, rock}, {ship, everything}, 0, {}},
        {"masks that leave out each other", shipsAndRocks, {ship, ship}, {rock, rock}, 0, {}},
        {"every body a hub", rocksToo, {rock, everything}, {rock, everything}, 0, {rockMeetsRock}},
        {"no rules", {}, {ship, everything}, {ship, everything}, 0, {}},
    };
    for (const auto& c : cases)
    {
        // Made anew for each case, so lines logged by an earlier scene cannot count here.
        LogCapture log;
        TwoCircles scene(c.rules, c.first, c.second);
        scene.world.step(1.f / 64.f);
        EXPECT_EQ(scene.world.getCollisions().size(), c.records) << c.name;
        std::vector<std::string> lines;
        // Lines without the word are dropped and the rest are cut at it, so neither the log prefix
        // nor unrelated messages affect the comparison.
        for (const auto& line : log.messages())
            if (line.find("Collision") != std::string::npos)
                lines.push_back(line.substr(line.find("Collision")));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}
