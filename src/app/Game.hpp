// The application: owns the window and the frame clock, runs start-up, the frame loop and
// shut-down, and wires the layers together: it hands the states its window and GUI, the input
// the closing of the window, and the asset registry the builder of the world. The manager
// pointers are not owned; the managers are process-wide singletons.
#pragma once

#include "app/FixedStep.hpp"
#include "app/Launch.hpp"
#include "states/StateHost.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>

#include <memory>

class AssetManager;
class GameObjectManager;
class GameStateManager;
class GuiManager;
class InputManager;
class Match;
class MatchRecording;
struct Replay;
class PhysicsManager;
class RenderManager;
class SettingsManager;
class UpdateManager;

class Game : public StateHost
{
public:
    Game();
    explicit Game(Launch launch);
    // Takes back what it handed to the singletons, which outlive it. Not copyable: it owns the window.
    ~Game();

    // False when start-up failed; true after a shut-down.
    bool run();
    bool init();
    void render();
    void shutdown();
    // One whole frame of the given length: events, view, focus, input, the fixed steps the
    // length pays for, drawing. The loop hands in what its clock measured.
    void frame(double seconds);
    // The fixed steps of the last frame: how many ran and how long they took, the simulation
    // alone without drawing.
    struct Steps
    {
        int count = 0;
        double seconds = 0.0;
    };
    const Steps& lastSteps() const { return steps; }

    sf::RenderWindow& getWindow() override { return window; }
    std::shared_ptr<gui::Gui> getGui() const override;
    float getDeltaTime() const { return deltaTime; }

private:
    void processEvents();
    // The settings' window, centred in the desktop's work area and shrunk to the largest size
    // of its shape that fits there; the settings keep the player's size.
    void openFirstWindow();
    // The window's view for its size and the scaling setting.
    void followWindowSize();
    // Input is read only while the window has the focus; losing it pauses a running match.
    void followFocus();
    // What is left of shut-down when the display is gone: nothing that would talk to it.
    void endWithoutDisplay();
    void saveSettings();
    // The --replay file, when it can be played here; false after one Error line otherwise.
    bool openReplay(Replay& replay, bool mapRead) const;
    // Gives a window made anew (the options screen does so to switch modes) the icon again.
    void keepIcon();

    Launch launch;
    sf::RenderWindow window;
    sf::WindowHandle iconWindow = {};
    sf::Clock clock;
    float deltaTime = 0.f;
    Steps steps;
    FixedStep playClock;
    // The one match the play state shows, made once the registries it steps exist.
    std::unique_ptr<Match> match;
    // The matches played, the last one kept; stamped with this run's version, map and rules.
    std::unique_ptr<MatchRecording> recording;
    // Set from inside an X error handler, where the window cannot be touched; the loop acts on it.
    bool windowLost = false;
    AssetManager* assetManager = nullptr;
    GameObjectManager* gameObjectManager = nullptr;
    GameStateManager* gameStateManager = nullptr;
    InputManager* inputManager = nullptr;
    PhysicsManager* physicsManager = nullptr;
    RenderManager* renderManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    UpdateManager* updateManager = nullptr;
    GuiManager* guiManager = nullptr;
};
