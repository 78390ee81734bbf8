#include "app/Game.hpp"

#include "app/DisplayLoss.hpp"
#include "app/GuiManager.hpp"
#include "base/Debug.hpp"
#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "gui/Gui.hpp"
#include "input/InputManager.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/ContextHold.hpp"
#include "rendering/RenderManager.hpp"
#include "resources/AssetManager.hpp"
#include "settings/SettingsManager.hpp"
#include "states/GameState.hpp"
#include "states/GameStateManager.hpp"
#include "states/MainMenuState.hpp"
#include "states/WindowMode.hpp"

#include <SFML/Window/Event.hpp>

Game::~Game()
{
    DisplayLoss::clearActions();
    if (inputManager)
        inputManager->setCloseWindow({});
    if (gameStateManager && gameStateManager->game == this)
        gameStateManager->game = nullptr;
}

void Game::run()
{
    if (!init())
        return;
    while (window.isOpen())
    {
        frame();
        if (windowLost)
        {
            Debug::log<Game>("The window was destroyed by another program", Error);
            window.close();
        }
    }
    shutdown();
}

bool Game::init()
{
    if (!Debug::init())
        return false;

    settingsManager = &SettingsManager::getInstance();
    if (!settingsManager->load())
        return false;

    recreateWindow(window, *settingsManager);
    DisplayLoss::install([this] { windowLost = true; }, [this] { endWithoutDisplay(); });

    guiManager = &GuiManager::getInstance();
    guiManager->createGui(window);

    gameObjectManager = &GameObjectManager::getInstance();

    inputManager = &InputManager::getInstance();
    if (!inputManager->init())
        return false;
    // Escape quits, except while a key cap of the options screen waits for a key: there it cancels.
    inputManager->setCloseWindow([this] {
        const auto gui = guiManager->getGui();
        if (!gui || !gui->holdsEscape())
            window.close();
    });

    physicsManager = &PhysicsManager::getInstance();
    renderManager = &RenderManager::getInstance();
    updateManager = &UpdateManager::getInstance();

    assetManager = &AssetManager::getInstance();
    // Players move only while a match runs; the state machine is asked when they do, long after this.
    const auto matchRunning = [] { return GameStateManager::getInstance().isMatchRunning(); };
    const GameObjectFactory factory(gameObjectManager, physicsManager, renderManager, updateManager, matchRunning);
    ArenaBuilder builder(factory, {settingsManager->playerCount, settingsManager->getVolume()});
    assetManager->setWorldBuilder(&builder);
    const bool loaded = assetManager->init(this);
    assetManager->setWorldBuilder(nullptr);
    if (!loaded)
        return false;

    for (const auto& object : gameObjectManager->getGameObjects())
        for (const auto& component : object->getComponents())
            if (!component->init())
                return false;

    gameStateManager = &GameStateManager::getInstance();
    gameStateManager->game = this;
    gameStateManager->currentState = gameStateManager->mainMenuState;
    return gameStateManager->currentState->init(this);
}

std::shared_ptr<gui::Gui> Game::getGui() const { return GuiManager::getInstance().getGui(); }

void Game::processEvents()
{
    sf::Event event;
    while (window.pollEvent(event))
    {
        if (event.type == sf::Event::Closed)
            window.close();
        else if (event.type == sf::Event::Resized)
            window.setView(sf::View(
                sf::FloatRect(0.f, 0.f, static_cast<float>(event.size.width), static_cast<float>(event.size.height))));
        // A copy keeps the GUI alive even if a callback replaces it.
        const auto gui = guiManager->getGui();
        if (gui)
            gui->handleEvent(event);
    }
}

void Game::frame()
{
    processEvents();
    frameTime = clock.restart();
    deltaTime = frameTime.asSeconds();
    inputManager->update();
    advancePhysics(*physicsManager, deltaTime);
    updateManager->updateActive(deltaTime);
    // Hold the state: its update may switch to another one.
    const auto state = gameStateManager->currentState;
    state->update(deltaTime);
    render();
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
        settingsManager->save();
    Debug::close();
}

void Game::shutdown()
{
    Debug::log<Game>("Shutdown", Info);
    settingsManager->save();
    for (const auto& object : gameObjectManager->getGameObjects())
        object->clearComponents();
    Debug::close();
}
