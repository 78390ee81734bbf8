// What happened in the match that a player should see or hear: knock-outs and where they
// happened, dashes, volleys. The components record them as they happen; the screen that shows
// the match takes them once a frame. The game records into getInstance; tests build their own.
#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

struct MatchEvent
{
    enum class Kind
    {
        KnockOut,
        Dash,
        Volley
    };
    Kind kind;
    std::int32_t playerIndex; // -1 for a volley
    sf::Vector2f position;    // the centre of the player, or the spawner
};

class MatchEvents
{
public:
    static MatchEvents& getInstance();

    void record(const MatchEvent& event);
    // The events since the last take, oldest first; the list is left empty but keeps its room.
    const std::vector<MatchEvent>& take();
    void clear();

private:
    // More than any frame records; a match that nobody takes from would otherwise grow without end.
    static constexpr std::size_t maxPending = 256;

    std::vector<MatchEvent> pending;
    std::vector<MatchEvent> taken;
};
