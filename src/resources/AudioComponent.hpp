// The background music: keeps one of its tracks playing and, once that track's length has
// passed, moves to a track chosen with the C library's rand (never seeded, so every run plays
// the same sequence). The "Jukebox" object carries it.
#pragma once

#include "objects/Component.hpp"

#include <cstdint>
#include <vector>

namespace sf
{
class Music;
}

class AudioComponent : public Component
{
public:
    explicit AudioComponent(std::shared_ptr<GameObject> owner);
    ~AudioComponent() override;

    // The streams are shared with the asset registry, which opened them.
    void addTrack(std::shared_ptr<sf::Music> track);
    // Clamped to 0..100, applied to every track.
    void setVolume(float volume);
    void setLoop();

    void update(float deltaTime) override;

    const std::vector<std::shared_ptr<sf::Music>>& getTracks() const { return tracks; }
    std::uint32_t getCurrentTrack() const { return currentTrack; }
    float getTrackDuration() const { return trackDuration; }
    float getElapsed() const { return elapsed; }

private:
    std::uint32_t currentTrack = 0;
    std::vector<std::shared_ptr<sf::Music>> tracks;
    float trackDuration = 0.f;
    float elapsed = 0.f;
};
