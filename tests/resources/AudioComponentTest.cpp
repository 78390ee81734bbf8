#include "objects/GameObject.hpp"
#include "resources/AudioComponent.hpp"
#include "resources/ScratchAssets.hpp"

#include <SFML/Audio/Music.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class AudioComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { useSilentAudio(); }

    // Tracks of the given lengths, opened from files written for the test.
    void addTracks(std::initializer_list<float> seconds)
    {
        for (const float length : seconds)
        {
            const std::string file = "track" + std::to_string(audio.getTracks().size()) + ".wav";
            folder.writeWav(file, length);
            auto track = std::make_shared<sf::Music>();
            ASSERT_TRUE(track->openFromFile(folder.at(file).string()));
            audio.addTrack(track);
        }
    }

    // The choices rand makes for a jukebox of trackCount tracks, from the generator's unseeded
    // start (which is the start after srand(1)).
    static std::vector<std::uint32_t> unseededChoices(std::size_t trackCount, std::size_t count)
    {
        std::srand(1);
        std::vector<std::uint32_t> choices;
        for (std::size_t index = 0; index < count; ++index)
            choices.push_back(static_cast<std::uint32_t>(std::rand()) % static_cast<std::uint32_t>(trackCount));
        std::srand(1);
        return choices;
    }

    ScratchAssets folder;
    AudioComponent audio{std::make_shared<GameObject>("Jukebox", 3u)};
};
} // namespace

TEST_F(AudioComponentTest, VolumeIsClampedToZeroToHundredOnEveryTrack)
{
    addTracks({0.5f, 0.5f});
    const std::pair<float, float> cases[] = {{40.f, 40.f}, {150.f, 100.f}, {-5.f, 0.f}, {100.f, 100.f}, {0.f, 0.f}};
    for (const auto& [requested, applied] : cases)
    {
        audio.setVolume(requested);
        for (const auto& track : audio.getTracks())
            EXPECT_FLOAT_EQ(track->getVolume(), applied) << requested;
    }
}

TEST_F(AudioComponentTest, SetLoopLoopsEveryTrack)
{
    addTracks({0.5f, 0.5f});
    audio.setLoop();
    for (const auto& track : audio.getTracks())
        EXPECT_TRUE(track->getLoop());
}

TEST_F(AudioComponentTest, WithoutTracksUpdateDoesNothing)
{
    audio.update(1.f);
    audio.update(1.f);
    EXPECT_EQ(audio.getElapsed(), 0.f);
    EXPECT_EQ(audio.getCurrentTrack(), 0u);
}

TEST_F(AudioComponentTest, FirstUpdateChoosesARandomTrackAndTheNextStartsIt)
{
    addTracks({1.f, 1.5f, 2.f});
    const std::uint32_t chosen = unseededChoices(3, 1)[0];

    audio.update(0.016f);
    EXPECT_EQ(audio.getCurrentTrack(), chosen);
    EXPECT_FLOAT_EQ(audio.getTrackDuration(), audio.getTracks()[chosen]->getDuration().asSeconds());
    EXPECT_EQ(audio.getElapsed(), 0.f);
    for (const auto& track : audio.getTracks())
        EXPECT_EQ(track->getStatus(), sf::SoundSource::Stopped) << "track 0 was started and stopped at once";

    audio.update(0.016f);
    EXPECT_EQ(audio.getTracks()[chosen]->getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(audio.getCurrentTrack(), chosen);
}

TEST_F(AudioComponentTest, SwitchesAtTheFirstUpdateReachingTheTrackLength)
{
    addTracks({0.5f, 0.5f});
    audio.update(0.f);
    ASSERT_FLOAT_EQ(audio.getTrackDuration(), 0.5f);

    audio.update(0.25f);
    EXPECT_FLOAT_EQ(audio.getElapsed(), 0.25f);
    audio.update(0.125f);
    EXPECT_FLOAT_EQ(audio.getElapsed(), 0.375f) << "still short of the length";
    audio.update(0.125f);
    EXPECT_EQ(audio.getElapsed(), 0.f) << "exactly the length switches";
}

TEST_F(AudioComponentTest, PlaysTheSameTrackSequenceOnEveryRun)
{
    addTracks({0.5f, 0.5f, 0.5f});
    const auto expected = unseededChoices(3, 8);
    std::vector<std::uint32_t> played;
    for (std::size_t index = 0; index < expected.size(); ++index)
    {
        audio.update(0.5f);
        played.push_back(audio.getCurrentTrack());
    }
    EXPECT_EQ(played, expected);
}
