#include "resources/SoundEffects.hpp"

#include "base/Debug.hpp"
#include "base/RegularFile.hpp"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>

class AssetManager;

namespace
{
// An effect lasts a second or two; this bounds only a mistaken file, which is decoded whole.
constexpr std::uint64_t maxEffectBytes = std::uint64_t(8) << 20;
} // namespace

SoundEffects::SoundEffects() = default;

SoundEffects::~SoundEffects()
{
    // The voices play from the buffers: they go first.
    voices.clear();
}

bool SoundEffects::load(const std::string& name, const std::string& path)
{
    std::vector<char> bytes;
    const FileProblem problem = readRegularFile(path, maxEffectBytes, bytes);
    auto buffer = std::make_shared<sf::SoundBuffer>();
    if (problem != FileProblem::None || !buffer->loadFromMemory(bytes.data(), bytes.size()))
    {
        Debug::log<AssetManager>("Couldn't load sound at: " + path + refusalSuffix(problem), Error);
        return false;
    }
    buffers[name] = std::move(buffer);
    return true;
}

void SoundEffects::play(const std::string& name, float volume)
{
    const auto found = buffers.find(name);
    if (found == buffers.end())
        return;
    if (voices.empty())
        for (std::size_t i = 0; i < voiceCount; ++i)
            voices.push_back(std::make_unique<sf::Sound>());
    // A free voice if there is one, else the one that has played longest.
    std::size_t chosen = nextVoice;
    for (std::size_t i = 0; i < voiceCount; ++i)
    {
        const std::size_t candidate = (nextVoice + i) % voiceCount;
        if (voices[candidate]->getStatus() != sf::Sound::Playing)
        {
            chosen = candidate;
            break;
        }
    }
    nextVoice = (chosen + 1) % voiceCount;
    sf::Sound& voice = *voices[chosen];
    voice.stop();
    voice.setBuffer(*found->second);
    voice.setVolume(std::clamp(volume, 0.f, 100.f));
    voice.play();
}
