// Steps every active body: detects contacts among players, bullets and blockers, lets the
// bodies react, pushes overlapping bodies apart and integrates forces and impulses.
// The world keeps the list of its active bodies up to date as objects are switched on and off,
// so an inactive body (most of the bullet pool, most of the time) costs nothing per step.
// Every contact that can happen has a player in it, so detection looks only at the pairs that
// contain one: the cost grows with players x bodies, not with the square of the bullet pool.
// Those pairs are first screened on a compact copy of the shapes, and only the pairs that may
// touch are then tested in full, in the order of the walk over every pair, so the records,
// reactions and their order stay exactly those of that walk.
#pragma once

#include "objects/GameObject.hpp"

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
    void step(float deltaTime);
    // Fills getCollisions' records and runs the reactions; moves nothing.
    void detectCollisions();
    void resolveCollisions();

    const std::vector<std::shared_ptr<RigidBodyComponent>>& getBodies() const { return bodies; }
    const std::vector<std::shared_ptr<CollisionData>>& getCollisions() const { return collisions; }
    void clear();

    // Seconds carried between frames by the main loop.
    float accumulator = 0.f;

private:
    static constexpr std::uint32_t noSlot = ~std::uint32_t(0);

    // What the detection walk reads per body, kept contiguous. The owner and its type never
    // change; the active flag follows the owner's through activityChanged.
    struct BodySlot
    {
        RigidBodyComponent* body;
        GameObject* owner;
        std::uint32_t type;
        std::uint32_t nextOfOwner; // the owner's next body, for the rare owner of several
        bool active;
    };
    struct OwnerSlots
    {
        std::uint32_t first;
        std::uint32_t last;
    };

    void activityChanged(const GameObject& object, std::uint32_t key) override;
    void stopListening();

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
        std::uint32_t type;
        Outline outline;
    };

    struct PlayerShape
    {
        ShapeCopy shape;
        std::uint32_t index; // into bodies
    };
    // Up to four players' circles side by side, so one bullet is screened against all four at
    // once; an unused lane is a circle no point can come near.
    static constexpr std::size_t laneCount = 4;
    using Lanes = float __attribute__((vector_size(laneCount * sizeof(float))));
    using LaneMask = std::int32_t __attribute__((vector_size(laneCount * sizeof(std::int32_t))));
    struct PlayerLanes
    {
        Lanes x;
        Lanes y;
        Lanes radiusSquared;
        std::uint32_t index[laneCount]; // into bodies
    };

    // Copies the flags and the shapes of the active bodies and screens them against the active
    // players. Given a step length, a body that nothing in the step can touch otherwise (no
    // player or blocker bit, one circle, no player near) is integrated on the spot, while its
    // data is at hand: only players and blockers are ever moved by resolution or reactions.
    void gatherBodies(const float* deltaTime);
    void gatherBody(std::uint32_t index, const float* deltaTime, std::size_t& nextPlayer);
    // Empties the per-step lists, keeping their capacity.
    void clearScratch();
    // Empties collisions; the records nobody else holds are kept for reuse, so a step with
    // contacts allocates nothing once the match has run a few steps.
    void recycleRecords();
    std::shared_ptr<CollisionData> makeRecord(std::uint32_t i, std::uint32_t j, float depth, sf::Vector2f normal);
    ShapeCopy copyShape(const BodySlot& slot) const;
    // Puts the active players' circles into lanes and lists those the screen does not know.
    void layOutPlayers();
    // Keeps the pairs of a bullet's circle with every player it may touch; true if there is one.
    bool screenAgainstPlayers(sf::Vector2f centre, float radius, std::uint32_t index);
    void keepNearPlayers(const PlayerLanes& lanes, const LaneMask& hit, std::uint32_t index);
    void keepOtherPlayers(std::uint32_t index);
    void findCandidates();
    void testPair(std::uint32_t i, std::uint32_t j);
    void integrate(float deltaTime);

    std::vector<std::shared_ptr<RigidBodyComponent>> bodies;
    std::vector<BodySlot> slots; // parallel to bodies
    std::unordered_map<GameObject*, OwnerSlots> owners;
    // Indices into bodies of the active ones, ascending, as the owners' flags change.
    std::vector<std::uint32_t> activeSlots;
    std::vector<std::uint32_t> playerSlots; // indices of the bodies whose owners are players
    std::vector<PlayerShape> activePlayers;
    std::vector<PlayerLanes> circlePlayers;  // the active players that are one circle
    std::vector<std::uint32_t> otherPlayers; // the active players the screen does not know
    // Indices into bodies, ascending: the bodies active when the step began and not yet integrated.
    std::vector<std::uint32_t> activeBodies;
    // The active bodies that the gathering pass does not screen itself (players, blockers and
    // anything unusual), with their shapes and where the players among them are.
    std::vector<std::uint32_t> screenedBodies;
    std::vector<ShapeCopy> shapes;
    std::vector<std::uint32_t> playerEntries;
    std::vector<std::uint64_t> candidates; // pairs (lower index, higher index) that may touch
    std::vector<std::shared_ptr<CollisionData>> collisions;
    std::vector<std::shared_ptr<CollisionData>> spareRecords;
};

// The frame loop's stepping rule: add the frame time, then step while more than one frame time
// is banked. Returns the number of steps run.
int advancePhysics(PhysicsWorld& world, float deltaTime);

// The step's phases as plain functions of their data, so a reference walk can share them.
void resolveCollisionRecords(const std::vector<std::shared_ptr<CollisionData>>& records);
void integrateBody(RigidBodyComponent& body, float deltaTime);
