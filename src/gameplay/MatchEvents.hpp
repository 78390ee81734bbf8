// What happened in a match that a player should see or hear: the countdown's steps, the start,
// knock-outs and where they happened, dashes, volleys and the end. The match and its components
// record them as they happen; the screen that shows the match takes them once a step. One list
// per match, handed by reference to whoever records into it.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

struct MatchEvent
{
    enum class Kind
    {
        Countdown, // playerIndex holds the step shown: 0 to 2 for "3" to "1"
        Started,
        KnockOut,
        Dash,
        Volley,
        Over
    };
    Kind kind;
    std::int32_t playerIndex; // -1 where no player is meant
    sf::Vector2f position;    // the centre of the player, or the spawner
};

class MatchEvents
{
public:
    void record(const MatchEvent& event);
    // The events since the last take, oldest first; the list is left empty but keeps its room.
    const std::vector<MatchEvent>& take();
    void clear();

private:
    // More than any step records; a match that nobody takes from would otherwise grow without end.
    static constexpr std::size_t maxPending = 256;

    std::vector<MatchEvent> pending;
    std::vector<MatchEvent> taken;
};
