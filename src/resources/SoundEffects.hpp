// The short sound effects: each decoded whole at start-up (unlike the streamed music) and
// played on a few voices of its own, so effects overlap each other and the music.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sf
{
class Sound;
class SoundBuffer;
} // namespace sf

class SoundEffects
{
public:
    SoundEffects();
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // False after one Error line when the file is missing, too large or not a sound; the
    // effect then stays silent.
    bool load(const std::string& name, const std::string& path);
    bool has(const std::string& name) const { return buffers.count(name) != 0; }
    // At volume 0 to 100 (clamped). An effect that did not load plays nothing; when every voice
    // is busy the oldest one is cut short.
    void play(const std::string& name, float volume);

    static constexpr std::size_t voiceCount = 8;

private:
    std::unordered_map<std::string, std::shared_ptr<sf::SoundBuffer>> buffers;
    // Made on the first play, so a store that never plays opens no audio device.
    std::vector<std::unique_ptr<sf::Sound>> voices;
    std::size_t nextVoice = 0;
};
