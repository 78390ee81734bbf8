// The simulation's state arena: room handed out in order and never moved, the whole state
// saved and restored as one, and a restore that switches objects tells their listeners.
#include "objects/StateArena.hpp"

#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Two four-byte fields with no padding between them, so every byte the arena saves and hashes for
// a timer has a definite value. The byte check in the test relies on seconds coming first.
struct Timer
{
    float seconds;
    std::int32_t ticks;
};

class Counting : public ActivityListener
{
public:
    void activityChanged(const GameObject& object, std::uint32_t) override
    {
        told.push_back(object.getName() + (object.isActive() ? " on" : " off"));
    }
    std::vector<std::string> told;
};
} // namespace

TEST(StateArena, SavesAndRestoresEveryPieceAcrossChunksAndNamesWhatDiffers)
{
    StateArena arena;
    // Enough pieces to fill several chunks, and one larger than a chunk.
    std::vector<Timer*> timers;
    for (int i = 0; i < 20000; ++i)
        timers.push_back(&arena.make(Timer{0.f, i}, "Timer " + std::to_string(i), "timer"));
    // With a chunk size divisible by 8, this table is 24 bytes larger than a chunk.
    auto& big = arena.make(std::array<std::uint64_t, StateArena::chunkSize / 8 + 3>{}, "Big", "table");
    const Timer* first = timers.front();
    EXPECT_EQ(first->ticks, 0);
    EXPECT_EQ(timers.back()->ticks, 19999);

    std::vector<unsigned char> saved;
    arena.save(saved);
    EXPECT_EQ(saved.size(), arena.size());
    const std::uint64_t hash = arena.hash();

    // Two pieces are changed, a timer and the later table, so the difference search must name the
    // earlier one.
    timers[12345]->seconds = 2.f;
    big.back() = 7;
    EXPECT_NE(arena.hash(), hash);
    // 2.0 differs from 0.0 first in the float's top byte.
    EXPECT_EQ(arena.describe(arena.firstDifference(saved)),
              "Timer 12345: timer (byte " + std::to_string(arena.offsetOf(timers[12345]) + 3) + ")");

    ASSERT_TRUE(arena.load(saved));
    EXPECT_EQ(timers[12345]->seconds, 0.f);
    EXPECT_EQ(big.back(), 0u);
    EXPECT_EQ(timers.front(), first) << "the pieces stay where they were";
    EXPECT_EQ(arena.hash(), hash);
    EXPECT_EQ(arena.firstDifference(saved), StateArena::noDifference);

    // A state that is even one byte short must be refused.
    saved.pop_back();
    EXPECT_FALSE(arena.load(saved));
}

TEST(StateArena, ARegistryRestoreTellsTheListenersOfTheObjectsItSwitched)
{
    GameObjectRegistry registry;
    Counting listener;
    std::vector<std::shared_ptr<GameObject>> objects;
    for (const char* name : {"A", "B", "C"})
    {
        // The objects are given the registry's own arena, so its saveState covers their activity
        // and position.
        objects.push_back(std::make_shared<GameObject>(name, 0x2, sf::Vector2f(), &registry.getStateArena()));
        objects.back()->addActivityListener(&listener, 0);
        registry.addGameObject(objects.back());
    }
    objects[0]->setActive(true);
    objects[1]->setPosition(5.f, 6.f);
    std::vector<unsigned char> saved;
    registry.saveState(saved);

    // The saved state has A on, B off at (5, 6) and C off. Now A and C are flipped and B is only
    // moved, and the journal is emptied so that it holds nothing but what the restore reports.
    objects[0]->setActive(false);
    objects[2]->setActive(true);
    objects[1]->setPosition(1.f, 1.f);
    listener.told.clear();
    ASSERT_TRUE(registry.loadState(saved));
    // B gets its position back without a call, because its activity didn't change.
    EXPECT_EQ(listener.told, (std::vector<std::string>{"A on", "C off"}));
    EXPECT_EQ(objects[1]->getPosition(), sf::Vector2f(5.f, 6.f));

    // The registry was declared before the listener and so is destroyed after it, still holding
    // the objects. Without this step they would keep a pointer to a dead listener.
    for (const auto& object : objects)
        object->removeActivityListener(&listener);
}
