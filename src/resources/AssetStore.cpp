// The start-up load: the fixed table of images and music, the bullet pool, the full-screen
// pictures and the jukebox. Level loading is in LevelLoading.cpp.
#include "resources/AssetStore.hpp"

#include "core/Debug.hpp"
#include "gui/Texture.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectFactory.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/AudioComponent.hpp"

#include <SFML/Audio/Music.hpp>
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
    {"fullscreenLabel", "Labels/Fullscreen.png"},
    {"fullscreenHoverLabel", "Labels/FullscreenHover.png"},
    {"checkbox_unchecked", "Other/Checkbox_unchecked.png"},
    {"checkbox_checked", "Other/Checkbox_checked.png"},
    {"volumeLabel", "Labels/Volume.png"},
    {"volumeHoverLabel", "Labels/VolumeHover.png"},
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

// The jukebox's order: index 0 is the last track of the table.
constexpr const char* jukeboxOrder[] = {"Track04", "Track03", "Track02", "Track01", "Track00"};

constexpr const char* arenaMap = "topdowntest01.tmx";
constexpr int bulletPoolSize = 2000;
const sf::Vector2f viewSize(1920.f, 1080.f);
} // namespace

AssetStore::AssetStore(std::string root, AssetTargets targets, AssetSettings settings)
    : targets(targets), settings(settings), assetRoot(std::move(root)), mapFolder(assetRoot + "Maps/")
{
}

AssetStore::~AssetStore() = default;

bool AssetStore::loadAssets()
{
    GameObjectFactory factory(targets.gameObjectManager, targets.physicsManager, targets.renderManager,
                              targets.updateManager);
    loadBulletPool(factory);
    loadScreens();
    loadGuiTextures();
    loadMusic();
    buildJukebox();
    return loadMap(mapFolder + arenaMap);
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
    auto texture = std::make_shared<sf::Texture>();
    storeTexture(key, texture);
    const bool loaded = texture->loadFromFile(path, sf::IntRect());
    if (!loaded)
        Debug::log<AssetManager>("Couldn't load texture at: " + path, Error);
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

void AssetStore::loadBulletPool(GameObjectFactory& factory)
{
    loadImage(bulletImage.key, assetRoot + bulletImage.file);
    const sf::Vector2u size = textures[bulletImage.key]->getSize();
    const sf::Vector2f bulletSize(static_cast<float>(size.x), static_cast<float>(size.y));
    const auto& sprite = sprites[bulletImage.key];
    for (int bullet = 0; bullet < bulletPoolSize; ++bullet)
        factory.createBullet(bulletSize, viewSize, std::make_shared<sf::Sprite>(*sprite));
}

void AssetStore::loadScreens()
{
    for (const auto& screen : screenImages)
    {
        loadImage(screen.key, assetRoot + screen.file);
        const auto& sprite = sprites[screen.key];
        // Only the main menu's picture belongs to the menu; the others are shown by their states.
        const std::uint32_t type = std::string(screen.key) == "Mainmenu" ? std::uint32_t(Menu) : 0u;
        auto object = std::make_shared<GameObject>(screen.key, type);
        auto component = std::make_shared<SpriteComponent>(0, object);
        component->setSprite(sprite);
        // An image that failed to load has no size to scale by; it draws nothing either way.
        const sf::Vector2u size = textures[screen.key]->getSize();
        if (size.x > 0 && size.y > 0)
            sprite->setScale(viewSize.x / static_cast<float>(size.x), viewSize.y / static_cast<float>(size.y));
        sprite->setPosition(viewSize * 0.5f);
        object->addComponent(component);
        targets.renderManager->addRenderComponent(component);
        targets.gameObjectManager->addGameObject(object);
        object->setOrigin(0.f, 0.f);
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
        auto stream = std::make_shared<sf::Music>();
        music[track.key] = stream;
        const std::string path = assetRoot + track.file;
        if (!stream->openFromFile(path))
            Debug::log<AssetManager>("Couldn't load music at: " + path, Error);
    }
}

void AssetStore::buildJukebox()
{
    auto object = std::make_shared<GameObject>("Jukebox", Menu | Level);
    auto audio = std::make_shared<AudioComponent>(object);
    for (const char* key : jukeboxOrder)
    {
        // A track that did not open has no format: playing it fails every frame and its zero
        // length would switch tracks every frame, so the jukebox plays the others.
        const auto& track = music[key];
        if (track->getChannelCount() > 0)
            audio->addTrack(track);
    }
    audio->setVolume(static_cast<float>(settings.volume));
    audio->setLoop();
    object->addComponent(audio);
    targets.gameObjectManager->addGameObject(object);
    targets.updateManager->addGameObject(object);
}
