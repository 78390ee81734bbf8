// The match is one deterministic simulation: the same start and inputs give the same states,
// and a state saved, restored and stepped on gives exactly what stepping on from it gave. The
// sync test runs a busy four-player match the way a rollback session would, going back a few
// steps at every step and playing them again.
#include "gameplay/Match.hpp"

#include "base/StateBuffer.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/TestArena.hpp"
#include "objects/GameObject.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr float step = 1.f / 60.f;
constexpr int stepsPerSecond = 60;

// Four players in a walled room with pillars and a few spawners that hit them now and then, and
// a far ring of spawners firing away from the room whose bullets fly on for the whole match:
// bullets retire only far outside the world, so more than a thousand are live at the end.
class SimulatedMatch
{
public:
    SimulatedMatch()
    {
        const sf::Vector2f playerSize(64.f, 64.f);
        for (std::int32_t i = 0; i < 4; ++i)
            factory.createPlayer({800.f + 160.f * static_cast<float>(i % 2), 400.f + 160.f * static_cast<float>(i / 2)},
                                 playerSize, i, 500.f, 2, TestArena::sprite(64, 64));
        for (int i = 0; i < 2000; ++i)
            factory.createBullet({16.f, 16.f}, {1e7f, 1e7f}, TestArena::sprite(16, 16));
        // Walls keep the players in a 1920 x 1080 room, with two pillars in it.
        factory.createBlocker({-100.f, -100.f}, {2120.f, 100.f});
        factory.createBlocker({-100.f, 1080.f}, {2120.f, 100.f});
        factory.createBlocker({-100.f, 0.f}, {100.f, 1080.f});
        factory.createBlocker({1920.f, 0.f}, {100.f, 1080.f});
        factory.createBlocker({600.f, 200.f}, {40.f, 300.f});
        factory.createBlocker({1300.f, 600.f}, {40.f, 300.f});
        factory.createSpawner({960.f, 1040.f}, {0.f, -1.f}, 60.f);
        factory.createSpawner({40.f, 40.f}, {1.f, 0.5f}, 90.f);
        factory.createSpawner({1880.f, 540.f}, {-1.f, 0.f}, 90.f);
        // Facing away from the world's origin, so that no bullet leaves it on the near sides.
        for (int i = 0; i < 120; ++i)
        {
            const float angle = 0.2f + static_cast<float>(i) * 0.0098f;
            const sf::Vector2f out(std::cos(angle), std::sin(angle));
            factory.createSpawner(sf::Vector2f(900.f, 500.f) + out * 2e5f, out, 20.f);
        }
        for (const auto& object : arena.objects.getGameObjects())
            for (const auto& component : object->getComponents())
                component->init();
    }

    TestArena arena;
    Match match{arena.objects, arena.physics, arena.updates};
    GameObjectFactory factory{&arena.objects,
                              &arena.physics,
                              &arena.drawing,
                              &arena.updates,
                              {nullptr, nullptr, &match.getEvents(), [this] { return match.isRunning(); },
                               &match.getRandom()}};
};

// What four players might do: each holds a heading for a while, now and then taps dash, and
// the whole script is the same every time.
std::vector<MatchInputs> scriptedInputs(int steps)
{
    std::vector<MatchInputs> script(static_cast<std::size_t>(steps));
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    MatchInputs held{};
    for (MatchInputs& inputs : script)
    {
        for (PlayerInput& input : held)
        {
            input.dash = false;
            if (next() % 20 == 0)
            {
                const float angle = static_cast<float>(next() % 8) * 0.785398f;
                input.direction = next() % 5 == 0 ? sf::Vector2f() : sf::Vector2f(std::cos(angle), std::sin(angle));
                input.deflect = next() % 3 == 0;
            }
            input.dash = next() % 90 == 0;
        }
        inputs = held;
    }
    return script;
}

int liveBullets(const GameObjectRegistry& objects)
{
    int live = 0;
    for (const auto& bullet : objects.getBullets())
        live += bullet->isActive() ? 1 : 0;
    return live;
}

// The parts of the first state that differ from the second, named for a failure message.
std::string difference(const Match& match, const std::vector<unsigned char>& other)
{
    std::vector<unsigned char> bytes;
    std::vector<StateWriter::Part> parts;
    {
        StateWriter writer(bytes);
        writer.notePartsIn(&parts);
        match.saveState(writer);
    }
    return firstDifference(bytes, other, parts);
}
} // namespace

TEST(Sync, GoingBackUpToEightStepsAndPlayingThemAgainGivesTheSameStates)
{
    SimulatedMatch simulated;
    Match& match = simulated.match;
    const int steps = 60 * stepsPerSecond + 3 * stepsPerSecond + stepsPerSecond;
    const std::vector<MatchInputs> script = scriptedInputs(steps);
    match.begin(4, 20261221);

    // saved[n % ring] is the state after n steps, as first played.
    constexpr int ring = 9;
    std::array<std::vector<unsigned char>, ring> saved;
    std::vector<std::uint64_t> hashes{match.hash()};
    match.save(saved[0]);
    int knockOuts = 0;
    for (int n = 0; n < steps && !match.isOver(); ++n)
    {
        match.step(script[static_cast<std::size_t>(n)], step);
        for (const MatchEvent& event : match.getEvents().take())
            knockOuts += event.kind == MatchEvent::Kind::KnockOut ? 1 : 0;
        match.save(saved[static_cast<std::size_t>((n + 1) % ring)]);
        hashes.push_back(match.hash());

        const int back = 1 + n % 8;
        const int from = n + 1 - back;
        if (from < 0)
            continue;
        ASSERT_TRUE(match.restore(saved[static_cast<std::size_t>(from % ring)])) << "step " << from;
        for (int again = from; again <= n; ++again)
        {
            match.step(script[static_cast<std::size_t>(again)], step);
            const auto& first = saved[static_cast<std::size_t>((again + 1) % ring)];
            ASSERT_EQ(match.hash(), hashes[static_cast<std::size_t>(again + 1)])
                << "step " << again + 1 << " played again after going back " << back << " steps differs first in "
                << difference(match, first);
        }
        match.getEvents().clear();
    }
    EXPECT_GE(match.getTime(), 60.f) << "the match ended early";
    EXPECT_GT(liveBullets(simulated.arena.objects), 1000);
    EXPECT_GT(knockOuts, 0);
}

TEST(Sync, TheSameSeedAndInputsGiveTheSameStatesInEveryMatch)
{
    SimulatedMatch simulated;
    Match& match = simulated.match;
    const std::vector<MatchInputs> script = scriptedInputs(20 * stepsPerSecond);
    // The state after every step of the first match, to name what differs in a later one.
    std::vector<std::vector<unsigned char>> states(script.size());
    const auto play = [&](std::uint32_t seed, bool keep, bool compare) {
        match.begin(4, seed);
        std::vector<std::uint64_t> hashes;
        for (std::size_t n = 0; n < script.size(); ++n)
        {
            match.step(script[n], step);
            hashes.push_back(match.hash());
            if (keep)
                match.save(states[n]);
            const std::string differs = compare ? difference(match, states[n]) : std::string();
            if (!differs.empty())
            {
                ADD_FAILURE() << "after step " << n + 1 << " the match differs first in " << differs;
                break;
            }
        }
        return hashes;
    };
    const std::vector<std::uint64_t> first = play(7, true, false);
    // A match in between leaves bullets flying and spawners mid-pattern: the next begin must
    // put all of it back.
    play(8, false, false);
    EXPECT_EQ(play(7, false, true), first);
    EXPECT_NE(play(8, false, false), first);
}

TEST(Sync, RestoreRefusesStatesThatDoNotFit)
{
    SimulatedMatch simulated;
    Match& match = simulated.match;
    match.begin(4, 1);
    std::vector<unsigned char> bytes;
    match.save(bytes);
    std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(match.restore(cut));
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(match.restore(longer));
    EXPECT_TRUE(match.restore(bytes));
}
