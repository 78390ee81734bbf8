// A paused match: the match's objects and widgets stay as they are, under a shade with
// "Paused" and two buttons, Resume and Main menu, and the music plays on more quietly. While it is current the frame
// loop runs no updates of play, so nothing in the match moves or counts; resuming makes the match current again without
// entering it anew, so it goes on exactly where it stood.
#pragma once

#include "states/GameState.hpp"

#include <memory>
#include <vector>

namespace gui
{
class Widget;
}

class StateMachine;

class PauseState : public GameState
{
public:
    using GameState::GameState;

    // Shows the overlay over whatever the match shows.
    bool init(StateHost* game) override;
    // Takes the overlay away and makes the match current as it stood.
    void resume();

    // Pauses a running match; in any other state nothing happens.
    static void pauseMatch(StateMachine& machine);
    // Pauses a running match or resumes a paused one; elsewhere nothing happens.
    static void togglePause(StateMachine& machine);

    const std::vector<std::shared_ptr<gui::Widget>>& getOverlay() const { return overlay; }

private:
    void removeOverlay();
    // The music at this share of the set volume.
    void setMusicShare(float share) const;

    std::vector<std::shared_ptr<gui::Widget>> overlay;
};
