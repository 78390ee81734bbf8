#include "app/Game.hpp"

#include "app/Desktop.hpp"
#include "app/DisplayLoss.hpp"
#include "app/FixedStep.hpp"
#include "app/GuiManager.hpp"
#include "app/LayoutView.hpp"
#include "app/ShutdownSignals.hpp"
#include "base/Debug.hpp"
#include "base/RegularFile.hpp"
#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/Match.hpp"
#include "gameplay/MatchPlayers.hpp"
#include "gameplay/MatchRecording.hpp"
#include "gameplay/MatchRules.hpp"
#include "gameplay/Replay.hpp"
#include "gui/Gui.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/ContextHold.hpp"
#include "rendering/RenderManager.hpp"
#include "resources/AssetManager.hpp"
#include "settings/SettingsManager.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/MainMenuState.hpp"
#include "states/PauseState.hpp"
#include "states/PlayState.hpp"
#include "states/WindowMode.hpp"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
void saveRecording(const std::string& path, const Replay& replay)
{
    std::string reason;
    if (!saveReplay(path, replay, reason))
        Debug::log<Replay>("Couldn't save replay at: " + path + ": " + reason, Error);
}

std::string sizeText(sf::Vector2u size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }
} // namespace

Game::Game() = default;

Game::Game(Launch launch) : launch(std::move(launch)) {}

Game::~Game()
{
    DisplayLoss::clearActions();
    if (inputManager)
    {
        inputManager->setCloseWindow({});
        inputManager->setTogglePause({});
    }
    if (gameStateManager && gameStateManager->game == this)
    {
        gameStateManager->game = nullptr;
        // The states worked on this game's match, which goes with it.
        gameStateManager->setContext({});
    }
}

bool Game::run()
{
    if (!init())
        return false;
    while (window.isOpen())
    {
        frame(clock.restart().asSeconds());
        keepIcon();
        if (windowLost)
        {
            Debug::log<Game>("The window was destroyed by another program", Error);
            window.close();
        }
        else if (const int signal = ShutdownSignals::received(); signal != 0)
        {
            Debug::log<Game>(std::string("Ending on ") + ShutdownSignals::name(signal), Info);
            window.close();
        }
    }
    shutdown();
    return true;
}

bool Game::init()
{
    launch.applyPaths();
    if (!Debug::init())
        return false;

    // Before anything is written or the window opens: a replay this run cannot play ends it.
    ReplayStamp stamp{gameVersion(), 0, matchRulesHash(MatchRules{FixedStep::stepSeconds})};
    // A map that cannot be read fails its load later, with its own line.
    const bool mapRead = AssetStore::hashMapFile(launch.arenaMapPath(), stamp.mapHash) == FileProblem::None;
    recording = std::make_unique<MatchRecording>(std::move(stamp));
    std::optional<Replay> replay;
    if (!launch.getOptions().replayFile.empty())
    {
        replay.emplace();
        if (!openReplay(*replay, mapRead))
            return false;
        launch.takePlayers(replay->playerCount);
    }
    if (!launch.getOptions().recordFile.empty())
        recording->setOnEnded(
            [path = launch.getOptions().recordFile](const Replay& match) { saveRecording(path, match); });

    settingsManager = &SettingsManager::getInstance();
    launch.prepareSettings(*settingsManager);
    if (!settingsManager->load())
        return false;
    launch.applyOverrides(*settingsManager);

    openFirstWindow();
    followWindowSize();
    keepIcon();
    DisplayLoss::install([this] { windowLost = true; }, [this] { endWithoutDisplay(); });

    guiManager = &GuiManager::getInstance();
    guiManager->createGui(window);

    gameObjectManager = &GameObjectManager::getInstance();

    inputManager = &InputManager::getInstance();
    inputManager->setObjects(*gameObjectManager);
    // The user's gamepad mappings sit beside the settings, in the config folder.
    inputManager->startGamepads(
        (std::filesystem::path(launch.getPaths().settingsFile).parent_path() / "gamecontrollerdb.txt").string());
    if (!inputManager->init())
        return false;
    // Escape quits, except while a key cap of the options screen waits for a key: there it cancels.
    inputManager->setCloseWindow([this] {
        const auto gui = guiManager->getGui();
        if (!gui || !gui->holdsEscape())
            window.close();
    });
    inputManager->setTogglePause([] { PauseState::togglePause(GameStateManager::getInstance()); });

    physicsManager = &PhysicsManager::getInstance();
    renderManager = &RenderManager::getInstance();
    updateManager = &UpdateManager::getInstance();

    assetManager = &AssetManager::getInstance();
    launch.applyAssets(*assetManager);
    match = std::make_unique<Match>(*gameObjectManager, *physicsManager, *updateManager);
    // Spawners fire only while the match runs.
    Match* const running = match.get();
    const GameObjectFactory factory(gameObjectManager, physicsManager, renderManager, updateManager,
                                    {inputManager, settingsManager, &match->getEvents(),
                                     [running] { return running->isRunning(); }, &match->getRandom()});
    ArenaBuilder builder(factory, {settingsManager->getVolume()});
    assetManager->setWorldBuilder(&builder);
    const bool loaded = assetManager->init(this);
    assetManager->setWorldBuilder(nullptr);
    if (!loaded)
        return false;

    // A player set aside binds no keys and takes no gamepad until a match it takes part in.
    choosePlayers(*gameObjectManager, settingsManager->playerCount);
    for (const auto& object : gameObjectManager->getGameObjects())
        if (!object->hasType(Player) || gameObjectManager->isTakingPart(*object))
            for (const auto& component : object->getComponents())
                if (!component->init())
                    return false;

    gameStateManager = &GameStateManager::getInstance();
    StateContext context;
    context.objects = gameObjectManager;
    context.assets = assetManager;
    context.settings = settingsManager;
    context.input = inputManager;
    context.match = match.get();
    context.recording = recording.get();
    gameStateManager->setContext(context);
    gameStateManager->game = this;
    gameStateManager->currentState = gameStateManager->mainMenuState;
    if (replay)
    {
        gameStateManager->playState->cueReplay(std::move(*replay));
        gameStateManager->currentState = gameStateManager->playState;
    }
    const bool started = gameStateManager->currentState->init(this);
    // Start-up is not play: the first frame must not bank the seconds it took.
    clock.restart();
    return started;
}

bool Game::openReplay(Replay& replay, bool mapRead) const
{
    const std::string& path = launch.getOptions().replayFile;
    const ReplayStamp& stamp = recording->getStamp();
    std::string reason;
    if (loadReplay(path, replay, reason))
        reason = mapRead ? replayRefusal(replay, stamp) : "the map could not be read: " + launch.arenaMapPath();
    if (!reason.empty())
    {
        Debug::log<Replay>("Couldn't play replay at: " + path + ": " + reason, Error);
        return false;
    }
    if (otherVersion(replay, stamp))
        Debug::log<Replay>("Replay at: " + path + " was recorded by version " + replay.gameVersion +
                               " of the game; this is " + stamp.gameVersion + ": it may play differently",
                           Warning);
    return true;
}

void Game::openFirstWindow()
{
    const sf::IntRect area = desktopArea();
    const sf::Vector2u room(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height));
    recreateWindow(window, *settingsManager, &sf::VideoMode::getDesktopMode, room);
    if (settingsManager->getFullscreen())
        return;
    const sf::Vector2u wanted(static_cast<unsigned>(settingsManager->width),
                              static_cast<unsigned>(settingsManager->height));
    const sf::Vector2u opened = fitWithin(wanted, room);
    if (opened != wanted)
        Debug::log<Game>("Window " + sizeText(wanted) + " does not fit the desktop " + sizeText(room) + ": opened at " +
                             sizeText(opened),
                         Info);
    // Centred in the work area: the window library's own place is off by the screen's shape.
    const auto margin = [](int room, unsigned size) { return std::max(0, (room - static_cast<int>(size)) / 2); };
    window.setPosition({area.left + margin(area.width, opened.x), area.top + margin(area.height, opened.y)});
}

std::shared_ptr<gui::Gui> Game::getGui() const { return GuiManager::getInstance().getGui(); }

void Game::followWindowSize()
{
    // Every frame too: the options screen may have made the window anew, with a default view.
    const sf::View wanted = layoutView(settingsManager->scaling, window.getSize());
    const sf::View& current = window.getView();
    if (current.getCenter() != wanted.getCenter() || current.getSize() != wanted.getSize() ||
        current.getViewport() != wanted.getViewport())
        window.setView(wanted);
}

void Game::processEvents()
{
    followWindowSize();
    sf::Event event;
    while (window.pollEvent(event))
    {
        if (event.type == sf::Event::Closed)
            window.close();
        else if (event.type == sf::Event::Resized)
            followWindowSize();
        // A copy keeps the GUI alive even if a callback replaces it.
        const auto gui = guiManager->getGui();
        // Presses are latched for the next update, which polls too late for a short tap; a key that
        // a key cap takes, or the Escape that cancelled it, is the GUI's alone.
        if (!gui || !gui->holdsEscape())
            inputManager->noteEvent(event);
        if (gui)
            gui->handleEvent(event);
    }
}

void Game::frame(double seconds)
{
    processEvents();
    deltaTime = static_cast<float>(seconds);
    followFocus();
    inputManager->update();
    const auto stepStart = std::chrono::steady_clock::now();
    steps.count = 0;
    // A paused match banks no time: its updates, and everything timed by them, stand still.
    if (gameStateManager->currentState != gameStateManager->pauseState)
        steps.count = runSteps(playClock, seconds, [this](float stepSeconds) {
            // Hold the state: its update may switch to another one.
            const auto state = gameStateManager->currentState;
            if (!state->stepsWorld())
            {
                physicsManager->step(stepSeconds);
                updateManager->updateActive(stepSeconds);
            }
            state->update(stepSeconds);
            return gameStateManager->currentState == state;
        });
    steps.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count();
    render();
}

void Game::followFocus()
{
    // Asked of the X server each frame rather than told by events, which a window that never
    // had the focus does not get.
    const bool focused = window.hasFocus();
    if (inputManager->isFocused() && !focused)
        PauseState::pauseMatch(*gameStateManager);
    inputManager->setFocused(focused);
}

void Game::render()
{
    {
        // The clear and the GUI's pictures bind textures too: one hold covers the whole picture.
        const ContextHold hold;
        window.clear(sf::Color(0, 0, 0, 255));
        renderManager->draw(window);
        const auto gui = guiManager->getGui();
        if (gui)
            gui->draw();
    }
    window.display();
}

void Game::endWithoutDisplay()
{
    Debug::log<Game>("Lost the connection to the display", Error);
    Debug::log<Game>("Shutdown", Info);
    if (settingsManager)
        saveSettings();
    Debug::close();
}

void Game::keepIcon()
{
    if (!window.isOpen() || window.getSystemHandle() == iconWindow)
        return;
    launch.setIcon(window);
    iconWindow = window.getSystemHandle();
}

void Game::saveSettings()
{
    launch.restoreOverrides(*settingsManager);
    settingsManager->save();
}

void Game::shutdown()
{
    Debug::log<Game>("Shutdown", Info);
    saveSettings();
    for (const auto& object : gameObjectManager->getGameObjects())
        object->clearComponents();
    Debug::close();
}
