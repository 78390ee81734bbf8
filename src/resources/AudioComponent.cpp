#include "resources/AudioComponent.hpp"

#include <SFML/Audio/Music.hpp>

#include <algorithm>
#include <cstdlib>

AudioComponent::AudioComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

AudioComponent::~AudioComponent() = default;

void AudioComponent::addTrack(std::shared_ptr<sf::Music> track) { tracks.push_back(std::move(track)); }

void AudioComponent::setVolume(float volume)
{
    const float clamped = std::clamp(volume, 0.f, 100.f);
    for (const auto& track : tracks)
        track->setVolume(clamped);
}

void AudioComponent::setLoop()
{
    for (const auto& track : tracks)
        track->setLoop(true);
}

void AudioComponent::update(float deltaTime)
{
    if (tracks.empty())
        return;
    elapsed += deltaTime;
    // A chosen track starts here, one update after the choice; looping keeps it going after.
    if (tracks[currentTrack]->getStatus() == sf::SoundSource::Stopped)
        tracks[currentTrack]->play();
    // trackDuration starts at 0, so the first update already moves to a random track.
    if (elapsed >= trackDuration)
    {
        tracks[currentTrack]->stop();
        currentTrack = static_cast<std::uint32_t>(std::rand()) % static_cast<std::uint32_t>(tracks.size());
        trackDuration = tracks[currentTrack]->getDuration().asSeconds();
        elapsed = 0.f;
    }
}
