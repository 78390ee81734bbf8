#include "FrameBench.hpp"

#include "AllocationCounter.hpp"
#include "BenchScene.hpp"

#include "app/Game.hpp"
#include "gameplay/ProjectileController.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "physics/CollisionComponent.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/PlayState.hpp"
#include "support/ScriptedInputDevice.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

// A steady sixty frames a second: each frame pays for exactly one fixed step.
constexpr double frameSeconds = 1.0 / 60;
// Long enough for the players to walk into their contacts and for every buffer to reach its size.
constexpr int settleFrames = 150;

// A scratch tree laid out like an installed game: work/ as the working folder, the shipped
// assets beside it, and a settings file for four players in a 1920 x 1080 window with no
// frame-rate limit, so a frame takes as long as it needs and no longer.
class RunTree
{
public:
    RunTree()
    {
        std::string pattern = (fs::temp_directory_path() / "torvane-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        top = pattern;
        fs::create_directories(top / "work");
        fs::create_directories(top / "config");
        fs::create_directory_symlink(fs::path(TORVANE_SOURCE_DIR) / "assets", top / "assets");
        std::ifstream defaults(fs::path(TORVANE_SOURCE_DIR) / "config" / "settings.default.txt");
        std::stringstream text;
        text << defaults.rdbuf();
        std::string settings = text.str();
        const std::pair<const char*, const char*> values[] = {
            {"width", "1920"},       {"height", "1080"}, {"fps", "0"},
            {"fullscreen", "FALSE"}, {"players", "4"},   {"volume", "0"},
        };
        for (const auto& [key, value] : values)
            settings = std::regex_replace(settings, std::regex(std::string("\\n") + key + " = [^\\n]*"),
                                          std::string("\n") + key + " = " + value);
        std::ofstream(top / "config" / "settings.txt") << settings;
    }
    ~RunTree()
    {
        std::error_code ignored;
        if (!top.empty())
            fs::remove_all(top, ignored);
    }

    bool ready() const { return !top.empty(); }
    fs::path work() const { return top / "work"; }

private:
    fs::path top;
};

RunTree& runTree()
{
    static RunTree tree;
    return tree;
}

// A bullet flying along a lane below or between the players' paths, so none is ever hit.
struct Lane
{
    float y;
    float direction;
};

class Match
{
public:
    // The game as it starts, on its main menu, with no key held.
    bool open()
    {
        if (!game)
        {
            if (!std::getenv("DISPLAY") || !runTree().ready())
                return false;
            setenv("ALSOFT_DRIVERS", "null", 0);
            fs::current_path(runTree().work());
            InputManager::getInstance().setDevice(input);
            game = std::make_unique<Game>();
            if (!game->init())
            {
                game.reset();
                return false;
            }
            makeLanes();
        }
        for (const auto key : heldKeys)
            input.release(key);
        GameStateManager::getInstance().changeState("MainMenuState");
        return true;
    }

    // A match as a player starts it: the spawners fire, nobody moves.
    bool startPlain()
    {
        if (!open())
            return false;
        auto& states = GameStateManager::getInstance();
        states.changeState("PlayState");
        // Past the countdown, so that the measured frames are frames of a running match.
        states.currentState->update(3.f * PlayState::countdownStep);
        return true;
    }

    bool start()
    {
        if (!startPlain())
            return false;
        // The spawners would change the number of live bullets and aim at the players.
        for (const auto& object : GameObjectManager::getInstance().getGameObjects())
            if (object->hasType(Spawner))
                object->setActive(false);
        // Players 1 and 2 walk into each other, players 3 and 4 into the bottom wall.
        for (const auto key : heldKeys)
            input.press(key);
        return true;
    }

    void launchBullets(std::size_t count)
    {
        live.clear();
        const auto& pool = GameObjectManager::getInstance().getBullets();
        for (std::size_t i = 0; i < count && i < pool.size(); ++i)
        {
            live.push_back(pool[i].get());
            place(*pool[i], startX[i], lanes[i]);
        }
    }

    // What the spawners do in a match: bullets that flew off are fired again, here from the
    // edge they entered by, so the count stays put.
    void relaunchRetired()
    {
        for (std::size_t i = 0; i < live.size(); ++i)
            if (!live[i]->isActive())
                place(*live[i], lanes[i].direction > 0.f ? -16.f : 1920.f, lanes[i]);
    }

    // Frames run with the players walking into place and the vertex buffers growing.
    void settle()
    {
        for (int i = 0; i < settleFrames; ++i)
        {
            frame();
            relaunchRetired();
        }
    }

    // One frame of the game as its loop runs it; false when it ran other than one fixed step.
    bool frame()
    {
        game->frame(frameSeconds);
        return game->lastSteps().count == 1;
    }

    std::size_t activePlayers() const
    {
        std::size_t count = 0;
        for (const auto& player : GameObjectManager::getInstance().getPlayers())
            count += player->isActive() ? 1 : 0;
        return count;
    }

    bool inPlay() const { return GameStateManager::getInstance().getCurrentStateName() == "PlayState"; }

    Game& getGame() { return *game; }

    void end()
    {
        if (!game)
            return;
        for (const auto& object : GameObjectManager::getInstance().getGameObjects())
        {
            if (const auto body = object->getComponent<RigidBodyComponent>())
                body->colliders.clear();
            object->clearComponents();
        }
        game.reset();
    }

private:
    void makeLanes()
    {
        // Between the players' rows: their circles stay above y 260 and below y 820.
        std::mt19937 random(99);
        std::uniform_real_distribution<float> x(0.f, 1920.f);
        std::uniform_real_distribution<float> y(300.f, 780.f);
        const std::size_t poolSize = GameObjectManager::getInstance().getBullets().size();
        for (std::size_t i = 0; i < poolSize; ++i)
        {
            lanes.push_back({y(random), i % 2 == 0 ? 1.f : -1.f});
            startX.push_back(x(random));
        }
    }

    static void place(GameObject& bullet, float x, const Lane& lane)
    {
        bullet.setPosition(x, lane.y);
        if (const auto body = bullet.getComponent<RigidBodyComponent>())
            for (const auto& collider : body->colliders)
                collider->setPosition(bullet.getPosition());
        if (const auto projectile = bullet.getComponent<ProjectileController>())
            projectile->fire(lane.direction, 0.f);
        bullet.setActive(true);
    }

    static constexpr sf::Keyboard::Key heldKeys[] = {sf::Keyboard::D, sf::Keyboard::Left, sf::Keyboard::K,
                                                     sf::Keyboard::Numpad5};

    ScriptedInputDevice input;
    std::unique_ptr<Game> game;
    std::vector<Lane> lanes;
    std::vector<float> startX;
    std::vector<GameObject*> live;
};

Match& match()
{
    static Match instance;
    return instance;
}

void runMatchFrames(benchmark::State& state, DrawMode mode)
{
    Match& m = match();
    if (!m.start())
    {
        state.SkipWithError("the game could not start (is there a display?)");
        return;
    }
    RenderManager::getInstance().drawMode = mode;
    m.launchBullets(static_cast<std::size_t>(state.range(0)));
    m.settle();
    bench::AllocationCounts allocations;
    std::uint64_t fewest = ~std::uint64_t(0);
    std::uint64_t most = 0;
    bool steady = true;
    bench::attributeAllocations(true);
    for (auto _ : state)
    {
        const bench::AllocationCounts before = bench::allocationsOnThisThread();
        steady = m.frame() && steady;
        const bench::AllocationCounts after = bench::allocationsOnThisThread();
        const std::uint64_t made = after.total() - before.total();
        allocations.game += after.game - before.game;
        allocations.others += after.others - before.others;
        fewest = std::min(fewest, made);
        most = std::max(most, made);
        m.relaunchRetired();
    }
    bench::attributeAllocations(false);
    if (!m.inPlay() || m.activePlayers() != 4)
        state.SkipWithError("the match did not keep its four players");
    else if (!steady)
        state.SkipWithError("a frame ran other than one fixed step");
    const auto perFrame = [](std::uint64_t value) {
        return benchmark::Counter(static_cast<double>(value), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocsPerFrame"] = perFrame(allocations.total());
    state.counters["allocsGame"] = perFrame(allocations.game);
    state.counters["allocsOthers"] = perFrame(allocations.others);
    state.counters["allocsMin"] = static_cast<double>(fewest);
    state.counters["allocsMax"] = static_cast<double>(most);
    RenderManager::getInstance().drawMode = DrawMode::Batched;
}

// The fixed steps of the simulation timed in place, inside whole frames of the running game: on
// the main menu (the whole pool inactive), or over matches on the shipped arena as a player sees
// them, the spawners firing at players who stand still until the last is hit; then the next
// match starts.
void runStepsInPlace(benchmark::State& state, bool inMatch)
{
    Match& m = match();
    if (!(inMatch ? m.startPlain() : m.open()))
    {
        state.SkipWithError("the game could not start (is there a display?)");
        return;
    }
    int matches = 1;
    bool steady = true;
    for (auto _ : state)
    {
        steady = m.frame() && steady;
        state.SetIterationTime(m.getGame().lastSteps().seconds);
        if (inMatch && !m.inPlay())
        {
            state.PauseTiming();
            m.startPlain();
            ++matches;
            state.ResumeTiming();
        }
    }
    if (!steady)
        state.SkipWithError("a frame ran other than one fixed step");
    state.counters["matches"] = matches;
}

void BM_StepInPlaceMenu(benchmark::State& state) { runStepsInPlace(state, false); }
void BM_StepInPlaceMatch(benchmark::State& state) { runStepsInPlace(state, true); }

void BM_FramePerSprite(benchmark::State& state) { runMatchFrames(state, DrawMode::PerSprite); }
void BM_FrameBatched(benchmark::State& state) { runMatchFrames(state, DrawMode::Batched); }

// A fresh process each time: the managers are process-wide and load only once.
void BM_StartUp(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || !runTree().ready())
    {
        state.SkipWithError("needs a display");
        return;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string work = runTree().work().string();
    for (auto _ : state)
    {
        char* arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--startup-probe"),
                             const_cast<char*>(work.c_str()), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

// Wall time, and the CPU time of the whole process: the software renderer's threads do much of
// a frame's work.
BENCHMARK(BM_FramePerSprite)
    ->Name("BM_Frame/perSprite")
    ->Apply(bench::addBulletCounts)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBatched)
    ->Name("BM_Frame/batched")
    ->Apply(bench::addBulletCounts)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
// Half a minute of frames each: a match's volleys come every ten seconds.
BENCHMARK(BM_StepInPlaceMenu)
    ->Name("BM_StepInPlace/mainMenu")
    ->UseManualTime()
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepInPlaceMatch)
    ->Name("BM_StepInPlace/match")
    ->UseManualTime()
    ->Iterations(1800)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int bench::runStartUpProbe(const char* workFolder)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::error_code error;
    fs::current_path(workFolder, error);
    if (error)
        return 1;
    Game game;
    if (!game.init())
        return 1;
    game.render();
    // The figure is start-up: shut-down would rewrite the settings and add its own time.
    std::_Exit(0);
}

void bench::endMatches() { match().end(); }
