#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "gameplay/LevelUnderTest.hpp"
#include "gameplay/ProjectileController.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/AssetStore.hpp"
#include "resources/AudioComponent.hpp"
#include "resources/ScratchAssets.hpp"
#include "resources/SoundEffects.hpp"
#include "resources/TmxMap.hpp"
#include "resources/WorldBuilder.hpp"
#include "support/LogCapture.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <fstream>

#include <set>

namespace
{
const std::set<std::string> guiKeys = {
    "playTexture",         "playTextureHover",     "optionsTexture",   "optionsTextureHover",  "creditsTexture",
    "creditsTextureHover", "quitTexture",          "quitTextureHover", "backTexture",          "backTextureHover",
    "retryTexture",        "retryTextureHover",    "fullscreenLabel",  "fullscreenHoverLabel", "checkbox_unchecked",
    "checkbox_checked",    "volumeLabel",          "volumeHoverLabel", "sliderTrack",          "sliderThumb",
    "controllerLabel",     "controllerHoverLabel", "emptyKey",         "emptyButton",          "emptyStick",
    "menuTexture",         "menuTextureHover",     "playersLabel",     "playersHoverLabel",    "replayTexture",
    "replayTextureHover",
};

const char* const guiFiles[] = {
    "Buttons/PlayButton.png",         "Buttons/PlayButtonHover.png", "Buttons/OptionsButton.png",
    "Buttons/OptionsButtonHover.png", "Buttons/CreditsButton.png",   "Buttons/CreditsButtonHover.png",
    "Buttons/QuitButton.png",         "Buttons/QuitButtonHover.png", "Buttons/BackButton.png",
    "Buttons/BackButtonHover.png",    "Buttons/RetryButton.png",     "Buttons/RetryButtonHover.png",
    "Buttons/MenuButton.png",         "Buttons/MenuButtonHover.png", "Labels/Players.png",
    "Labels/PlayersHover.png",        "Labels/Fullscreen.png",       "Labels/FullscreenHover.png",
    "Other/Checkbox_unchecked.png",   "Other/Checkbox_checked.png",  "Labels/Volume.png",
    "Labels/VolumeHover.png",         "Other/SliderTrack.png",       "Other/SliderThumb.png",
    "Labels/Controller.png",          "Labels/ControllerHover.png",  "Other/Key_empty.png",
    "Other/Gamepad_button.png",       "Other/Gamepad_stick.png",     "Buttons/ReplayButton.png",
    "Buttons/ReplayButtonHover.png",
};

const std::set<std::string> trackKeys = {"Track00", "Track01", "Track02", "Track03", "Track04"};

const char* const effectNames[] = {"Dash", "Knockout", "Volley", "Countdown", "Go", "MatchEnd"};
const char* const effectFiles[] = {"dash", "knockout", "volley", "countdown", "go", "matchend"};

// A complete asset folder of tiny generated files, and fresh managers to load it into.
class AssetStoreDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useSilentAudio();
        assets.writePng("Projectile/projectile.png", 16, 16);
        for (const char* screen : {"Mainscreen", "Gameover", "Credits", "Options"})
            assets.writePng(std::string("Screens/") + screen + ".png", 96, 54);
        for (const char* file : guiFiles)
            assets.writePng(file, 8, 4);
        for (int track = 0; track < 5; ++track)
            assets.writeWav("Audio/kemu0" + std::to_string(track) + ".wav", 0.25f);
        for (const char* effect : effectFiles)
            assets.writeWav(std::string("Audio/Effects/") + effect + ".wav", 0.05f);
        assets.writePng("Maps/floor.png", 64, 64);
        assets.writePng("Players/p1.png", 48, 48);
        assets.writeText("Maps/topdowntest01.tmx",
                         "<map width=\"2\" height=\"1\" tilewidth=\"64\" tileheight=\"64\">"
                         "<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"64\" tileheight=\"64\">"
                         "<image source=\"floor.png\"/></tileset>"
                         "<layer name=\"Background\" width=\"2\" height=\"1\"><data>1,1</data></layer>"
                         "<objectgroup name=\"Objects\"><object name=\"Player\" type=\"Player\" x=\"64\" y=\"0\">"
                         "<properties><property name=\"PlayerID\" value=\"0\"/>"
                         "<property name=\"Texture\" value=\"Players/p1.png\"/></properties></object></objectgroup>"
                         "</map>");
    }

    // Objects own their components and the reverse, bodies their colliders and the reverse.
    void TearDown() override
    {
        for (const auto& body : physics.getBodies())
            body->colliders.clear();
        for (const auto& built : objects.getGameObjects())
            built->clearComponents();
    }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> found;
        for (const auto& line : log.messages())
            if (line.rfind("[ERROR]", 0) == 0)
                found.push_back(line);
        return found;
    }

    template <class Registry>
    static std::set<std::string> keysOf(const Registry& registry)
    {
        std::set<std::string> keys;
        for (const auto& entry : registry)
            keys.insert(entry.first);
        return keys;
    }

    std::shared_ptr<AudioComponent> jukebox() const
    {
        const auto object = objects.getGameObject("Jukebox");
        return object ? object->getComponent<AudioComponent>() : nullptr;
    }

    ScratchAssets assets;
    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList render;
    UpdateManager update;
    ArenaBuilder builder{GameObjectFactory(&objects, &physics, &render, &update), {40}};
    AssetStore store{assets.root(), &builder};
    LogCapture log;
};
} // namespace

TEST_F(AssetStoreDisplay, LoadsTheFixedTableOfImagesAndMusic)
{
    ASSERT_TRUE(store.loadAssets());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(keysOf(store.getGuiTextures()), guiKeys);
    for (const auto& [key, texture] : store.getGuiTextures())
        EXPECT_EQ(texture->getImageSize(), sf::Vector2u(8, 4)) << key;
    EXPECT_EQ(keysOf(store.getMusic()), trackKeys);
    for (const char* key : {"Bullet", "Mainmenu", "Gameover", "Credits", "Options"})
    {
        ASSERT_TRUE(store.getTextures().count(key) && store.getSprites().count(key)) << key;
        EXPECT_EQ(store.getSprites().at(key)->getTexture(), store.getTextures().at(key).get()) << key;
    }
}

TEST_F(AssetStoreDisplay, BuildsTwoThousandParkedInactiveBulletsWithSpritesOfTheirOwn)
{
    ASSERT_TRUE(store.loadAssets());
    const auto& bullets = objects.getBullets();
    ASSERT_EQ(bullets.size(), 2000u);
    std::set<const sf::Sprite*> sprites;
    const sf::Texture* bulletTexture = store.getTextures().at("Bullet").get();
    for (const auto& bullet : bullets)
    {
        EXPECT_FALSE(bullet->isActive());
        EXPECT_EQ(bullet->getPosition(), sf::Vector2f(-200.f, -200.f));
        EXPECT_EQ(bullet->getComponent<ProjectileController>()->getAreaSize(), sf::Vector2f(1920.f, 1080.f));
        EXPECT_FLOAT_EQ(bullet->getComponent<CircleCollisionComponent>()->getRadius(), 8.f);
        const auto sprite = bullet->getComponent<SpriteComponent>()->getSprite();
        EXPECT_EQ(sprite->getTexture(), bulletTexture);
        sprites.insert(sprite.get());
    }
    sprites.insert(store.getSprites().at("Bullet").get());
    EXPECT_EQ(sprites.size(), 2001u) << "every bullet copies the registry's sprite";
}

TEST_F(AssetStoreDisplay, ScreensFillTheViewAndCarryTheirFlags)
{
    ASSERT_TRUE(store.loadAssets());
    const std::pair<const char*, std::uint32_t> flags[] = {
        {"Mainmenu", 1u}, {"Gameover", 0u}, {"Credits", 0u}, {"Options", 0u}, {"Jukebox", 3u}};
    for (const auto& [name, type] : flags)
    {
        const auto object = objects.getGameObject(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->getType(), type) << name;
        EXPECT_FALSE(object->isActive()) << name;
    }
    // A 96 x 54 picture is stretched 20 times to cover 1920 x 1080, centred on the view.
    const auto sprite = objects.getGameObject("Credits")->getComponent<SpriteComponent>()->getSprite();
    EXPECT_EQ(sprite->getScale(), sf::Vector2f(20.f, 20.f));
    EXPECT_EQ(sprite->getPosition(), sf::Vector2f(960.f, 540.f));
    EXPECT_EQ(sprite->getGlobalBounds(), sf::FloatRect(0.f, 0.f, 1920.f, 1080.f));

    // The jukebox is updated every frame; the pictures stay where they were put.
    std::set<std::string> updated;
    for (const auto& object : update.getGameObjects())
        updated.insert(object->getName());
    EXPECT_TRUE(updated.count("Jukebox"));
    for (const char* screen : {"Mainmenu", "Gameover", "Credits", "Options"})
        EXPECT_FALSE(updated.count(screen)) << screen;
}

TEST_F(AssetStoreDisplay, JukeboxHoldsTheTracksFromTrack04DownAtTheSettingsVolume)
{
    ASSERT_TRUE(store.loadAssets());
    const auto audio = jukebox();
    ASSERT_TRUE(audio);
    const auto& music = store.getMusic();
    EXPECT_EQ(audio->getTracks(),
              (std::vector<std::shared_ptr<sf::Music>>{music.at("Track04"), music.at("Track03"), music.at("Track02"),
                                                       music.at("Track01"), music.at("Track00")}));
    for (const auto& track : audio->getTracks())
    {
        EXPECT_FLOAT_EQ(track->getVolume(), 40.f);
        EXPECT_TRUE(track->getLoop());
    }
}

TEST_F(AssetStoreDisplay, MissingScreenImageIsLoggedAndStartUpGoesOn)
{
    assets.remove("Screens/Credits.png");
    ASSERT_TRUE(store.loadAssets());
    EXPECT_EQ(errors(), (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load texture at: " + assets.root() +
                                                  "Screens/Credits.png"}));
    const auto credits = objects.getGameObject("Credits");
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->getComponent<SpriteComponent>()->getSprite()->getGlobalBounds().width, 0.f) << "draws nothing";
}

TEST_F(AssetStoreDisplay, MissingTrackIsLoggedAndLeftOutOfTheJukebox)
{
    assets.remove("Audio/kemu02.wav");
    ASSERT_TRUE(store.loadAssets());
    EXPECT_EQ(errors(), (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load music at: " + assets.root() +
                                                  "Audio/kemu02.wav"}));
    EXPECT_EQ(keysOf(store.getMusic()), trackKeys);
    const auto audio = jukebox();
    ASSERT_EQ(audio->getTracks().size(), 4u);
    for (const auto& track : audio->getTracks())
        EXPECT_NE(track, store.getMusic().at("Track02"));
}

// Headers the media library opens, or half opens, but no audio device plays.
TEST_F(AssetStoreDisplay, ATrackWithChannelsNoDeviceHasIsRefusedWithOneLine)
{
    const auto little = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int at = 0; at < bytes; ++at)
            text += static_cast<char>((value >> (8 * at)) & 0xFF);
        return text;
    };
    for (const std::uint32_t channels : {0u, 3u, 200u})
    {
        const std::uint32_t rate = 8000;
        const std::string samples(channels * 2 * 64 + 2, '\x10');
        const std::string wave = "RIFF" + little(36 + std::uint32_t(samples.size()), 4) + "WAVEfmt " + little(16, 4) +
                                 little(1, 2) + little(channels, 2) + little(rate, 4) + little(rate * channels * 2, 4) +
                                 little(channels * 2, 2) + little(16, 2) + "data" +
                                 little(std::uint32_t(samples.size()), 4) + samples;
        std::ofstream(assets.root() + "Audio/kemu02.wav", std::ios::binary) << wave;
        LevelUnderTest own(assets.root(), {40});
        log.clear();
        ASSERT_TRUE(own.store.loadAssets());
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u) << channels;
        EXPECT_EQ(
            lines[0].rfind("[ERROR][AssetManager]Couldn't load music at: " + assets.root() + "Audio/kemu02.wav", 0), 0u)
            << lines[0];
        const auto object = own.objects.getGameObject("Jukebox");
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getComponent<AudioComponent>()->getTracks().size(), 4u) << channels;
    }
}

TEST_F(AssetStoreDisplay, MissingMapEndsStartUp)
{
    assets.remove("Maps/topdowntest01.tmx");
    EXPECT_FALSE(store.loadAssets());
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load map at: " + assets.root() + "Maps/"}));
}

namespace
{
// Notes what the store hands over, in order, and builds nothing.
class RecordingBuilder : public WorldBuilder
{
public:
    void buildBulletPool(const sf::Sprite& bullet, sf::Vector2f size) override
    {
        calls.push_back("pool " + std::to_string(int(size.x)) + (bullet.getTexture() ? " textured" : " bare"));
    }
    void buildScreen(const std::string& key, const std::shared_ptr<sf::Sprite>&, sf::Vector2u) override
    {
        calls.push_back("screen " + key);
    }
    void buildJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks) override
    {
        calls.push_back("jukebox " + std::to_string(tracks.size()));
    }
    bool buildLevel(const TmxMap& map, AssetStore&) override
    {
        calls.push_back("level " + std::to_string(map.width));
        return true;
    }

    std::vector<std::string> calls;
};
} // namespace

TEST_F(AssetStoreDisplay, HandsWhatItLoadedToItsBuilderInLoadOrder)
{
    RecordingBuilder recorder;
    AssetStore recorded(assets.root(), &recorder);
    ASSERT_TRUE(recorded.loadAssets());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"pool 16 textured", "screen Mainmenu", "screen Gameover",
                                                        "screen Credits", "screen Options", "jukebox 5", "level 2"}));

    // Without a builder everything still loads, and nothing is built.
    AssetStore bare(assets.root());
    ASSERT_TRUE(bare.loadAssets());
    EXPECT_EQ(keysOf(bare.getMusic()), trackKeys);
    EXPECT_TRUE(objects.getGameObjects().empty());
}

TEST_F(AssetStoreDisplay, ArenaIsLoadedLast)
{
    ASSERT_TRUE(store.loadAssets());
    const auto players = objects.getPlayers();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->getPosition(), sf::Vector2f(64.f, 0.f));
    EXPECT_EQ(objects.getGameObjects().back(), players[0]);
    EXPECT_TRUE(store.getTextures().count("floor") && store.getTextures().count("Player0"));
}

TEST_F(AssetStoreDisplay, AbsentGuiKeyGivesAnEmptyTextureAndOneError)
{
    ASSERT_TRUE(store.loadAssets());
    EXPECT_EQ(store.getGuiTexture("playTexture"), store.getGuiTextures().at("playTexture"));
    log.clear();
    const auto missing = store.getGuiTexture("playTextur");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(errors(), (std::vector<std::string>{"[ERROR][AssetManager]No GUI texture with key: playTextur"}));
    EXPECT_EQ(store.getGuiTextures().size(), guiKeys.size()) << "the look-up adds nothing";
}

TEST_F(AssetStoreDisplay, SoundEffectsLoadByNameAndAMissingOneIsLoggedAndSilent)
{
    assets.remove("Audio/Effects/volley.wav");
    assets.writeText("Audio/Effects/go.wav", "not a sound");
    ASSERT_TRUE(store.loadAssets());
    EXPECT_EQ(errors(),
              (std::vector<std::string>{
                  "[ERROR][AssetManager]Couldn't load sound at: " + assets.root() + "Audio/Effects/volley.wav",
                  "[ERROR][AssetManager]Couldn't load sound at: " + assets.root() + "Audio/Effects/go.wav"}));
    SoundEffects& effects = store.getSoundEffects();
    for (const char* name : effectNames)
        EXPECT_EQ(effects.has(name), std::string(name) != "Volley" && std::string(name) != "Go") << name;
    // Playing one that did not load, or more than there are voices, is harmless.
    effects.play("Volley", 50.f);
    for (std::size_t i = 0; i < SoundEffects::voiceCount + 2; ++i)
        effects.play("Dash", 150.f);
}
