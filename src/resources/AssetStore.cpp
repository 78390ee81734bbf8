// The start-up load: the fixed table of images and music, handed to the world builder for the
// bullet pool, the full-screen pictures and the jukebox. Map loading is in MapLoading.cpp.
#include "resources/AssetStore.hpp"

#include "base/Debug.hpp"
#include "base/ImageFile.hpp"
#include "gui/Texture.hpp"
#include "resources/FileStream.hpp"
#include "resources/SoundEffects.hpp"
#include "resources/WorldBuilder.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

class AssetManager;

namespace
{
struct AssetFile
{
    const char* key;
    const char* file;
};

constexpr AssetFile bulletImage{"Bullet", "Projectile/projectile.png"};

constexpr AssetFile screenImages[] = {
    {"Mainmenu", "Screens/Mainscreen.png"},
    {"Gameover", "Screens/Gameover.png"},
    {"Credits", "Screens/Credits.png"},
    {"Options", "Screens/Options.png"},
};

constexpr AssetFile guiImages[] = {
    {"playTexture", "Buttons/PlayButton.png"},
    {"playTextureHover", "Buttons/PlayButtonHover.png"},
    {"optionsTexture", "Buttons/OptionsButton.png"},
    {"optionsTextureHover", "Buttons/OptionsButtonHover.png"},
    {"creditsTexture", "Buttons/CreditsButton.png"},
    {"creditsTextureHover", "Buttons/CreditsButtonHover.png"},
    {"quitTexture", "Buttons/QuitButton.png"},
    {"quitTextureHover", "Buttons/QuitButtonHover.png"},
    {"backTexture", "Buttons/BackButton.png"},
    {"backTextureHover", "Buttons/BackButtonHover.png"},
    {"retryTexture", "Buttons/RetryButton.png"},
    {"retryTextureHover", "Buttons/RetryButtonHover.png"},
    {"menuTexture", "Buttons/MenuButton.png"},
    {"menuTextureHover", "Buttons/MenuButtonHover.png"},
    {"replayTexture", "Buttons/ReplayButton.png"},
    {"replayTextureHover", "Buttons/ReplayButtonHover.png"},
    {"fullscreenLabel", "Labels/Fullscreen.png"},
    {"fullscreenHoverLabel", "Labels/FullscreenHover.png"},
    {"checkbox_unchecked", "Other/Checkbox_unchecked.png"},
    {"checkbox_checked", "Other/Checkbox_checked.png"},
    {"volumeLabel", "Labels/Volume.png"},
    {"volumeHoverLabel", "Labels/VolumeHover.png"},
    {"playersLabel", "Labels/Players.png"},
    {"playersHoverLabel", "Labels/PlayersHover.png"},
    {"sliderTrack", "Other/SliderTrack.png"},
    {"sliderThumb", "Other/SliderThumb.png"},
    {"controllerLabel", "Labels/Controller.png"},
    {"controllerHoverLabel", "Labels/ControllerHover.png"},
    {"emptyKey", "Other/Key_empty.png"},
    {"emptyButton", "Other/Gamepad_button.png"},
    {"emptyStick", "Other/Gamepad_stick.png"},
};

constexpr AssetFile musicTracks[] = {
    {"Track00", "Audio/kemu00.wav"}, {"Track01", "Audio/kemu01.wav"}, {"Track02", "Audio/kemu02.wav"},
    {"Track03", "Audio/kemu03.wav"}, {"Track04", "Audio/kemu04.wav"},
};

// Played by name by the screens; "Countdown" is each of 3, 2 and 1, "Go" the start.
constexpr AssetFile soundEffectFiles[] = {
    {"Dash", "Audio/Effects/dash.wav"},     {"Knockout", "Audio/Effects/knockout.wav"},
    {"Volley", "Audio/Effects/volley.wav"}, {"Countdown", "Audio/Effects/countdown.wav"},
    {"Go", "Audio/Effects/go.wav"},         {"MatchEnd", "Audio/Effects/matchend.wav"},
};

// The jukebox's order: index 0 is the last track of the table.
constexpr const char* jukeboxOrder[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};

constexpr const char* shippedArenaMap = "topdowntest01.tmx";
// Under the asset root.
constexpr const char* mapsFolder = "Maps/";
// Far above any loop the game plays; tracks are streamed, so this bounds only a mistaken file.
constexpr std::uint64_t maxMusicBytes = std::uint64_t(1) << 30;

// The music and the file it streams from, in one allocation; the file outlives the music.
struct StreamedTrack
{
    FileStream file;
    sf::Music music;
};

// The channel layouts the audio device plays (mono, stereo, quad, 5.1, 6.1, 7.1).
bool isPlayableChannelCount(unsigned channels)
{
    return channels == 1 || channels == 2 || channels == 4 || channels == 6 || channels == 7 || channels == 8;
}
} // namespace

bool AssetStore::loadTexture(sf::Texture& texture, const std::string& path, std::optional<std::uint32_t> keyColor)
{
    FileProblem problem = FileProblem::None;
    std::string why;
    const auto bytes = readImageFile(path, problem, why);
    if (bytes && !keyColor && texture.loadFromMemory(bytes->data(), bytes->size(), sf::IntRect()))
        return true;
    sf::Image image;
    if (bytes && keyColor && image.loadFromMemory(bytes->data(), bytes->size()))
    {
        image.createMaskFromColor(sf::Color(static_cast<sf::Uint8>(*keyColor >> 16),
                                            static_cast<sf::Uint8>(*keyColor >> 8), static_cast<sf::Uint8>(*keyColor)));
        if (texture.loadFromImage(image))
            return true;
    }
    Debug::log<AssetManager>("Couldn't load texture at: " + path + refusalSuffix(problem, why), Error);
    return false;
}

std::string AssetStore::arenaMapPath(const std::string& assetRoot, const std::string& fileName)
{
    return assetRoot + mapsFolder + (fileName.empty() ? shippedArenaMap : fileName);
}

AssetStore::AssetStore(std::string root, WorldBuilder* builder)
    : builder(builder), assetRoot(std::move(root)), mapFolder(assetRoot + mapsFolder), arenaMap(shippedArenaMap),
      soundEffects(std::make_unique<SoundEffects>())
{
}

void AssetStore::setAssetRoot(std::string root)
{
    assetRoot = std::move(root);
    mapFolder = assetRoot + mapsFolder;
}

AssetStore::~AssetStore() = default;

bool AssetStore::loadAssets()
{
    loadBulletPool();
    loadScreens();
    loadGuiTextures();
    loadMusic();
    loadSoundEffects();
    buildJukebox();
    return loadMap(getArenaMapPath());
}

std::shared_ptr<gui::Texture> AssetStore::getGuiTexture(const std::string& key) const
{
    const auto found = guiTextures.find(key);
    if (found != guiTextures.end())
        return found->second;
    Debug::log<AssetManager>("No GUI texture with key: " + key, Error);
    return std::make_shared<gui::Texture>();
}

bool AssetStore::loadImage(const std::string& key, const std::string& path)
{
    // A file named again (a map's players may all show one picture) is decoded only once.
    std::shared_ptr<sf::Texture> texture;
    bool loaded = true;
    if (const auto known = imagesByPath.find(path); known != imagesByPath.end())
        texture = known->second;
    else
    {
        texture = std::make_shared<sf::Texture>();
        loaded = loadTexture(*texture, path);
        if (loaded)
            imagesByPath.emplace(path, texture);
    }
    storeTexture(key, texture);
    auto& sprite = sprites[key];
    sprite = std::make_shared<sf::Sprite>();
    sprite->setTexture(*texture, false);
    return loaded;
}

void AssetStore::storeTexture(const std::string& key, std::shared_ptr<sf::Texture> texture)
{
    auto& entry = textures[key];
    if (entry)
        replacedTextures.push_back(std::move(entry));
    entry = std::move(texture);
}

void AssetStore::loadBulletPool()
{
    loadImage(bulletImage.key, assetRoot + bulletImage.file);
    const sf::Vector2u size = textures[bulletImage.key]->getSize();
    if (builder)
        builder->buildBulletPool(*sprites[bulletImage.key], {static_cast<float>(size.x), static_cast<float>(size.y)});
}

void AssetStore::loadScreens()
{
    for (const auto& screen : screenImages)
    {
        loadImage(screen.key, assetRoot + screen.file);
        if (builder)
            builder->buildScreen(screen.key, sprites[screen.key], textures[screen.key]->getSize());
    }
}

void AssetStore::loadGuiTextures()
{
    for (const auto& image : guiImages)
    {
        auto texture = std::make_shared<gui::Texture>();
        guiTextures[image.key] = texture;
        // gui::Texture logs a missing file itself.
        texture->load(assetRoot + image.file, {}, {}, gui::Texture::defaultSmooth);
    }
}

void AssetStore::loadMusic()
{
    for (const auto& track : musicTracks)
    {
        const std::string path = assetRoot + track.file;
        auto streamed = std::make_shared<StreamedTrack>();
        // The music shares ownership of its file: the stream reads it for as long as it plays.
        auto& entry = music[track.key];
        entry = std::shared_ptr<sf::Music>(streamed, &streamed->music);
        const FileProblem problem = streamed->file.open(path, maxMusicBytes);
        if (problem != FileProblem::None)
        {
            Debug::log<AssetManager>("Couldn't load music at: " + path + refusalSuffix(problem), Error);
            continue;
        }
        if (!streamed->music.openFromStream(streamed->file))
        {
            Debug::log<AssetManager>("Couldn't load music at: " + path, Error);
            entry = std::make_shared<sf::Music>();
            continue;
        }
        const unsigned channels = streamed->music.getChannelCount();
        if (!isPlayableChannelCount(channels))
        {
            Debug::log<AssetManager>("Couldn't load music at: " + path + ": " + std::to_string(channels) +
                                         " channels; tracks may have 1, 2, 4, 6, 7 or 8",
                                     Error);
            // Left out of the jukebox like a track that did not open.
            entry = std::make_shared<sf::Music>();
        }
    }
}

void AssetStore::loadSoundEffects()
{
    for (const auto& effect : soundEffectFiles)
        soundEffects->load(effect.key, assetRoot + effect.file);
}

void AssetStore::buildJukebox()
{
    std::vector<std::shared_ptr<sf::Music>> tracks;
    for (const char* key : jukeboxOrder)
    {
        // A track that did not open has no format: playing it fails every frame and its zero
        // length would switch tracks every frame, so the jukebox plays the others.
        const auto& track = music[key];
        if (track->getChannelCount() > 0)
            tracks.push_back(track);
    }
    if (builder)
        builder->buildJukebox(tracks);
}
