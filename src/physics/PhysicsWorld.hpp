// Steps every active body: detects contacts by the contact rules the program hands in, lets
// the bodies react, pushes overlapping bodies apart and integrates forces and impulses.
// The world keeps the list of its active bodies up to date as objects are switched on and off,
// so an inactive body (most of a bullet pool, most of the time) costs nothing per step.
// The hub categories, chosen from the table so that every rule has one on a side, let detection
// look only at the pairs that contain a hub body: the cost grows with hubs x bodies, not with
// the square of the bodies (a table that makes every body a hub still works, only slower).
// Those pairs are first screened on a compact copy of the shapes, and only the pairs that may
// touch are then tested in full, in the order of the walk over every pair, so the records,
// reactions and their order stay exactly those of that walk. A lone circle that no hub is near
// and that no resolving rule can move is integrated while the screen has its data at hand.
// Reactions may switch owners on and off mid-walk; the lists follow when the walk is done.
#pragma once

#include "objects/GameObject.hpp"
#include "physics/ContactRule.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class RigidBodyComponent;

struct CollisionData
{
    std::shared_ptr<RigidBodyComponent> bodyA;
    std::shared_ptr<RigidBodyComponent> bodyB;
    float depth = 0.f;
    sf::Vector2f normal; // the way bodyA must move to leave bodyB
};

// The world itself, constructible by tests; the game's one instance is PhysicsManager::getInstance.
class PhysicsWorld : private ActivityListener
{
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    void addBody(std::shared_ptr<RigidBodyComponent> body);
    // The first rule that matches a pair applies; a pair no rule matches never meets. Without
    // rules nothing meets. The hubs are derived from the table here.
    void setContactRules(ContactRuleTable rules);
    void step(float deltaTime);
    // Fills getCollisions' records and runs the reactions; moves nothing.
    void detectCollisions();
    void resolveCollisions();

    const std::vector<std::shared_ptr<RigidBodyComponent>>& getBodies() const { return bodies; }
    const std::vector<std::shared_ptr<CollisionData>>& getCollisions() const { return collisions; }
    // Forgets the bodies; the contact rules stay.
    void clear();

private:
    static constexpr std::uint32_t noSlot = ~std::uint32_t(0);

    // What the detection walk reads per body, kept contiguous. The owner and the filter bits
    // are taken when the body is added; the active flag follows the owner's through
    // activityChanged.
    struct BodySlot
    {
        RigidBodyComponent* body;
        GameObject* owner;
        std::uint32_t category;
        std::uint32_t mask;
        std::uint32_t nextOfOwner; // the owner's next body, for the rare owner of several
        bool active;
        bool hub;
        bool movable; // its category takes part in a resolving rule
    };
    struct OwnerSlots
    {
        std::uint32_t first;
        std::uint32_t last;
    };

    // Between steps the active list follows at once; during the pair walk only the slot's flag
    // does (later pairs of a knocked-out body are still skipped) and the list follows when the
    // walk is done, so no reaction changes a list the step is reading.
    void activityChanged(const GameObject& object, std::uint32_t key) override;
    void stopListening();
    void classify(BodySlot& slot) const;
    // Tests the candidates in order, then settles the activity the reactions changed.
    void walkPairs();
    // The rule for the pair, its shapes put in the pair's order; false if none matches.
    bool ruleFor(std::uint32_t categoryA, std::uint32_t categoryB, ContactRule& applied) const;

    // A body's one collider as the screening sees it: a circle (centre and radius), a box
    // (corner and size), or anything else, which is always tested in full.
    enum class Outline : std::uint8_t
    {
        Circle,
        Box,
        Other
    };
    struct ShapeCopy
    {
        sf::Vector2f point;
        sf::Vector2f extent; // the radius in x for a circle, the size for a box
        bool hub;
        Outline outline;
    };

    struct HubShape
    {
        ShapeCopy shape;
        std::uint32_t index; // into bodies
    };
    // Up to four hubs' circles side by side, so one lone circle is screened against all four at
    // once; an unused lane is a circle no point can come near.
    static constexpr std::size_t laneCount = 4;
    using Lanes = float __attribute__((vector_size(laneCount * sizeof(float))));
    using LaneMask = std::int32_t __attribute__((vector_size(laneCount * sizeof(std::int32_t))));
    struct HubLanes
    {
        Lanes x;
        Lanes y;
        Lanes radiusSquared;
        std::uint32_t index[laneCount]; // into bodies
    };

    // Copies the flags and the shapes of the active bodies and screens them against the active
    // hubs. Given a step length, a body that nothing in the step can touch (not a hub, one
    // circle, no hub near, in no resolving rule) is integrated on the spot, while its data is at
    // hand.
    void gatherBodies(const float* deltaTime);
    void gatherBody(std::uint32_t index, const float* deltaTime, std::size_t& nextHub);
    // Empties the per-step lists, keeping their capacity.
    void clearScratch();
    // Empties collisions; the records nobody else holds are kept for reuse, so a step with
    // contacts allocates nothing once the match has run a few steps.
    void recycleRecords();
    std::shared_ptr<CollisionData> makeRecord(std::uint32_t i, std::uint32_t j, float depth, sf::Vector2f normal);
    ShapeCopy copyShape(const BodySlot& slot) const;
    // Puts the active hubs' circles into lanes and lists their boxes and the shapes the screen
    // does not know.
    void layOutHubs();
    // Keeps the pairs of a lone circle with every hub it may touch; true if there is one.
    bool screenAgainstHubs(sf::Vector2f centre, float radius, std::uint32_t index);
    void keepNearHubs(const HubLanes& lanes, const LaneMask& hit, std::uint32_t index);
    bool keepNearBoxHubs(sf::Vector2f centre, float radius, std::uint32_t index);
    void keepOtherHubs(std::uint32_t index);
    void findCandidates();
    void testPair(std::uint32_t i, std::uint32_t j);
    void integrate(float deltaTime);

    ContactRuleTable rules;
    // Every rule has a side whose bits all lie in hubCategories: a body of none of them meets
    // only hub bodies.
    std::uint32_t hubCategories = 0;
    std::uint32_t movableCategories = 0; // the bits of either side of a resolving rule

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<BodySlot> slots; // parallel to bodies
    std::unordered_map<GameObject*, OwnerSlots> owners;
    // Indices into bodies of the active ones, ascending, as the owners' flags change.
    std::vector<std::uint32_t> activeSlots;
    bool walking = false;
    std::vector<std::uint32_t> pendingActivity; // bodies switched during the walk, maybe twice
    std::vector<std::uint32_t> activatedInWalk; // switched on during the walk: integrated too
    std::vector<std::uint32_t> hubSlots;        // indices of the hub bodies, ascending
    std::vector<HubShape> activeHubs;
    std::vector<HubLanes> circleHubs;     // the active hubs that are one circle
    std::vector<HubShape> boxHubs;        // the active hubs that are one box
    std::vector<std::uint32_t> otherHubs; // the active hubs the screen does not know
    // Indices into bodies, ascending: the bodies active when the step began and not yet integrated.
    std::vector<std::uint32_t> activeBodies;
    // The active bodies that the gathering pass does not screen itself (hubs and bodies that are
    // not one circle), with their shapes and where the hubs among them are.
    std::vector<std::uint32_t> screenedBodies;
    std::vector<ShapeCopy> shapes;
    std::vector<std::uint32_t> hubEntries;
    std::vector<std::uint64_t> candidates; // pairs (lower index, higher index) that may touch
    std::vector<std::shared_ptr<CollisionData>> collisions;
    std::vector<std::shared_ptr<CollisionData>> spareRecords;
};

// The step's phases as plain functions of their data, so a reference walk can share them.
void resolveCollisionRecords(const std::vector<std::shared_ptr<CollisionData>>& records);
void integrateBody(RigidBodyComponent& body, float deltaTime);
