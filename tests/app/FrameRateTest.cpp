// The same scripted match played at several frame rates through the frame loop's stepping: the
// players steer and dash at the same moments of the match, the spawners fire, and what comes out
// (positions, knock-outs, scores) must agree whatever the frame rate.
#include "app/FixedStep.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/Match.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "input/InputDispatcher.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/DrawList.hpp"
#include "settings/Settings.hpp"
#include "support/ScriptedInputDevice.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace
{
// A pattern of values, repeated: an hour of frames at a steady rate.
template <typename T>
std::vector<T> repeated(std::initializer_list<T> pattern, std::size_t times)
{
    std::vector<T> result;
    for (std::size_t i = 0; i < times; ++i)
        result.insert(result.end(), pattern.begin(), pattern.end());
    return result;
}

TEST(FixedStep, StepsAreBankedFromFrameTimesAndAStallIsDropped)
{
    struct Case
    {
        const char* what;
        std::vector<double> frames;
        std::vector<int> steps;
    };
    const float step = FixedStep::stepSeconds;
    const std::size_t hour = 60 * 60 * 60;
    const std::vector<Case> cases = {
        {"a steady sixtieth: one step every frame", {step, step, step}, {1, 1, 1}},
        {"a thirtieth: two", {2.0 * step, 2.0 * step}, {2, 2}},
        {"short frames wait for a whole step", {0.4 * step, 0.4 * step, 0.4 * step}, {0, 0, 1}},
        {"a two-second stall pays for a few steps, not two seconds", {2.0, step}, {FixedStep::maxStepsPerFrame, 1}},
        {"no time, negative time and not a number are no time", {0.0, -1.0, std::nan(""), step}, {0, 0, 0, 1}},
        // The step is a float a little longer than these doubles; the difference must not add up.
        {"an hour of sixtieths counted in doubles: one step every frame", repeated({1.0 / 60}, hour),
         repeated({1}, hour)},
        {"half an hour of thirtieths in doubles: two every frame", repeated({1.0 / 30}, hour / 2),
         repeated({2}, hour / 2)},
        {"an hour of 120ths in doubles: one every other frame", repeated({1.0 / 120, 1.0 / 120}, hour),
         repeated({0, 1}, hour)},
    };
    for (const auto& c : cases)
    {
        FixedStep clock;
        // The first frame that pays otherwise says enough.
        for (std::size_t i = 0; i < c.frames.size(); ++i)
        {
            const int steps = clock.advance(c.frames[i]);
            if (steps != c.steps[i])
            {
                ADD_FAILURE() << c.what << ", frame " << i << ": " << steps << " steps, not " << c.steps[i];
                break;
            }
        }
    }
}

using Key = sf::Keyboard::Key;

// A key held from one moment to another, in seconds of the match from GO.
struct Hold
{
    Key key;
    double from, to;
};

// Player 1 on W A S D with LShift steers round the left of the arena and dashes three times;
// player 2 on the arrows steps up and back down the column the spawners fire down.
const std::vector<Hold> script = {
    {sf::Keyboard::D, 0.5, 2.0},  {sf::Keyboard::W, 1.0, 2.5},    {sf::Keyboard::LShift, 1.5, 1.6},
    {sf::Keyboard::A, 3.0, 5.0},  {sf::Keyboard::S, 4.0, 6.0},    {sf::Keyboard::LShift, 4.5, 4.6},
    {sf::Keyboard::W, 6.5, 8.0},  {sf::Keyboard::D, 7.0, 9.0},    {sf::Keyboard::LShift, 8.5, 8.6},
    {sf::Keyboard::Up, 0.5, 1.0}, {sf::Keyboard::Down, 1.0, 1.5},
};
constexpr double matchSeconds = 10.0;
constexpr double countdownSeconds = Match::goStep * Match::countdownStep;
const sf::Vector2f arena(1920.f, 1080.f);
const sf::Vector2f firstSpawn(400.f, 600.f);

struct Outcome
{
    std::vector<sf::Vector2f> positions;
    std::vector<bool> knockedOut;
    std::vector<int> scores;
};

// Two keyboard players in a private registry, input, settings, world and match.
class FrameRate : public ::testing::Test
{
protected:
    FrameRate()
    {
        const char* const actions[] = {"up", "left", "down", "right", "deflect", "dash"};
        const Key keys[2][6] = {{sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D, sf::Keyboard::E,
                                 sf::Keyboard::LShift},
                                {sf::Keyboard::Up, sf::Keyboard::Left, sf::Keyboard::Down, sf::Keyboard::Right,
                                 sf::Keyboard::RControl, sf::Keyboard::RShift}};
        for (std::size_t p = 0; p < 2; ++p)
            for (std::size_t a = 0; a < 6; ++a)
                settings.getBinding("player" + std::to_string(p + 1), actions[a]) = keys[p][a];
    }

    static std::shared_ptr<sf::Sprite> sprite(int size)
    {
        auto result = std::make_shared<sf::Sprite>();
        result->setTextureRect({0, 0, size, size});
        return result;
    }

    // Plays the script with frames of the given lengths, repeated, for the match's ten seconds.
    Outcome play(const std::vector<double>& frameLengths)
    {
        GameObjectRegistry objects;
        ScriptedInputDevice device;
        InputDispatcher input(device, objects, {});
        PhysicsWorld physics;
        DrawList drawing;
        UpdateManager updates;
        Match match(objects, physics, updates);
        GameObjectFactory factory(&objects, &physics, &drawing, &updates,
                                  {&input, &settings, &match.getEvents(), [&match] { return match.isRunning(); }});
        // The spawners draw from rand: every run starts from the same sequence.
        std::srand(1);
        factory.createPlayer(firstSpawn, {64.f, 64.f}, 0, 500.f, 0, sprite(64));
        factory.createPlayer({1600.f, 700.f}, {64.f, 64.f}, 1, 500.f, 0, sprite(64));
        for (int i = 0; i < 400; ++i)
            factory.createBullet({16.f, 16.f}, arena, sprite(16));
        for (int i = 0; i < 3; ++i)
            factory.createSpawner({1590.f + 10.f * static_cast<float>(i), 60.f}, {0.f, 1.f}, 0.f);
        factory.createBlocker({0.f, 0.f}, {arena.x, 40.f});
        factory.createBlocker({0.f, arena.y - 40.f}, {arena.x, 40.f});
        factory.createBlocker({0.f, 0.f}, {40.f, arena.y});
        factory.createBlocker({arena.x - 40.f, 0.f}, {40.f, arena.y});
        for (const auto& object : objects.getGameObjects())
            for (const auto& component : object->getComponents())
                EXPECT_TRUE(component->init());
        input.resetBindings();
        match.begin(2);

        FixedStep clock;
        double now = 0.0;
        for (std::size_t frame = 0; now < countdownSeconds + matchSeconds; ++frame)
        {
            now += frameLengths[frame % frameLengths.size()];
            for (const Hold& hold : script)
            {
                // Frame ends that fall on a scripted moment count as reaching it, whatever the rounding.
                const double inMatch = now - countdownSeconds + 1e-9;
                if (inMatch >= hold.from && inMatch < hold.to)
                    device.press(hold.key);
                else
                    device.release(hold.key);
            }
            input.update();
            runSteps(clock, frameLengths[frame % frameLengths.size()], [&match](float seconds) {
                MatchInputs inputs{};
                for (const Match::Seat& seat : match.getSeats())
                    inputs[static_cast<std::size_t>(seat.playerIndex)] = seat.controller->takeInput();
                match.step(inputs, seconds);
                return true;
            });
        }

        Outcome outcome;
        for (const auto& player : objects.getPlayers())
        {
            outcome.positions.push_back(player->getPosition());
            outcome.knockedOut.push_back(!player->isActive());
            outcome.scores.push_back(player->getComponent<ScoreComponent>()->getScore());
        }
        input.resetBindings();
        // Objects and components own each other: break the cycles as shut-down does.
        for (const auto& object : objects.getGameObjects())
            object->clearComponents();
        return outcome;
    }

    Settings settings;
};

TEST_F(FrameRate, TheSameScriptPlaysTheSameMatchAtAnyFrameRate)
{
    const Outcome reference = play({1.0 / 60.0});
    ASSERT_EQ(reference.positions.size(), 2u);
    // The script must have done something worth comparing: the players left their spawn points.
    EXPECT_GT(std::hypot(reference.positions[0].x - firstSpawn.x, reference.positions[0].y - firstSpawn.y), 200.f);

    struct Rate
    {
        const char* name;
        std::vector<double> frames;
    };
    // Uncapped: uneven frames around 230 a second, as measured on a loaded machine.
    const std::vector<Rate> rates = {{"60, a second time", {1.0 / 60.0}},
                                     {"30", {1.0 / 30.0}},
                                     {"144", {1.0 / 144.0}},
                                     {"uncapped", {0.0031, 0.0052, 0.0047, 0.0038, 0.0049}}};
    for (const auto& rate : rates)
    {
        const Outcome outcome = play(rate.frames);
        ASSERT_EQ(outcome.positions.size(), reference.positions.size()) << rate.name;
        for (std::size_t p = 0; p < reference.positions.size(); ++p)
        {
            const float drift = std::hypot(outcome.positions[p].x - reference.positions[p].x,
                                           outcome.positions[p].y - reference.positions[p].y);
            EXPECT_LT(drift, 0.01f * arena.x) << "player " << p + 1 << " at " << rate.name << " frames a second";
            EXPECT_EQ(outcome.knockedOut[p], reference.knockedOut[p]) << "player " << p + 1 << " at " << rate.name;
            EXPECT_NEAR(outcome.scores[p], reference.scores[p], 1) << "player " << p + 1 << " at " << rate.name;
        }
    }
}
} // namespace
