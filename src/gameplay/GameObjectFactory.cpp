/*
 * Assembles each prefab as a GameObject with its components, then registers it with the managers
 * it needs. Players, bullets and blockers end in registerBody, which sets their contact reaction
 * and filter bits before the physics world receives them; spawners, layers, screens and the
 * jukebox have no body and register with fewer managers. The constructor accepts null managers,
 * but the create methods dereference the ones they use, so those must be set before anything is
 * built.
 */
#include "gameplay/GameObjectFactory.hpp"

#include "base/Debug.hpp"
#include "base/RandomGenerator.hpp"
#include "gameplay/ArenaContacts.hpp"
#include "gameplay/ContactRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/ProjectileController.hpp"
#include "gameplay/ScoreComponent.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectRegistry.hpp"
#include "objects/ObjectType.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/DrawList.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/AudioComponent.hpp"

#include <SFML/Graphics/Sprite.hpp>

namespace
{
const sf::Vector2f bulletParking(-200.f, -200.f);
// Up the screen, since y grows downwards in SFML's default view. It is only the starting
// direction, which setDirection can replace.
const sf::Vector2f bulletDirection(0.f, -1.f);
constexpr float bulletSpeed = 1000.f;
constexpr float bulletMass = 1.f;
constexpr std::int32_t bulletLayer = 10;
constexpr float playerMass = 0.25f;
// Practically immovable: its inverse mass, 1e-30, leaves the other body to do all the moving.
constexpr float blockerMass = 1e30f;
constexpr float noBounce = 0.f;

// Returns the component so that the caller can also hand it to the draw list; adding it to the
// object does not do that.
std::shared_ptr<SpriteComponent> addSprite(const std::shared_ptr<GameObject>& object, std::int32_t layer,
                                           std::shared_ptr<sf::Sprite> sprite)
{
    auto component = std::make_shared<SpriteComponent>(layer, object);
    object->addComponent(component);
    component->setSprite(std::move(sprite));
    return component;
}

// The rigid body and then its one circle collider, radius half the image's width.
std::shared_ptr<RigidBodyComponent> addCircleBody(const std::shared_ptr<GameObject>& object, float mass,
                                                  sf::Vector2f size)
{
    // The collider's constructor takes the body, so the body is made first, and the collider is
    // then listed in it. The height is ignored: a 40 by 60 image gives a radius of 20.
    auto body = std::make_shared<RigidBodyComponent>(object, noBounce, mass);
    auto circle = std::make_shared<CircleCollisionComponent>(false, size.x / 2.f, object, body);
    object->addComponent(body);
    object->addComponent(circle);
    body->colliders.push_back(circle);
    return body;
}
} // namespace

GameObjectFactory::GameObjectFactory(GameObjectRegistry* gameObjectManager, PhysicsWorld* physicsManager,
                                     DrawList* renderManager, UpdateManager* updateManager, MatchServices services)
    : gameObjectManager(gameObjectManager), physicsManager(physicsManager), renderManager(renderManager),
      updateManager(updateManager), services(std::move(services))
{
    // Installed once for the whole world, from the same table that registerBody's masks are
    // derived from, so filter and rules agree.
    if (physicsManager)
        physicsManager->setContactRules(arenaContactRules());
    if (renderManager)
        renderManager->setColliderColours(arenaColliderColours());
}

void GameObjectFactory::createPlayer(sf::Vector2f position, sf::Vector2f size, std::int32_t playerIndex, float speed,
                                     std::int32_t drawLayer, std::shared_ptr<sf::Sprite> sprite)
{
    auto player = std::make_shared<GameObject>("Player", Player | Level, position, stateArena());
    auto spriteComponent = addSprite(player, drawLayer, std::move(sprite));
    // The controller can be added before the rigid body because ControllerComponent looks the body
    // up in init, not in its constructor.
    player->addComponent(
        std::make_shared<PlayerController>(player, playerIndex, sf::Vector2f(0.f, 0.f), speed, services));
    auto body = addCircleBody(player, playerMass, size);
    player->addComponent(std::make_shared<ScoreComponent>(player));
    renderManager->addRenderComponent(spriteComponent);
    registerBody(player, body);
}

void GameObjectFactory::createBullet(sf::Vector2f size, sf::Vector2f areaSize, std::shared_ptr<sf::Sprite> sprite)
{
    // Every bullet starts at the same parking position, as the caller passes none; only the image
    // size and the area differ between calls.
    auto bullet = std::make_shared<GameObject>("Bullet", Bullet | Level, bulletParking, stateArena());
    auto spriteComponent = addSprite(bullet, bulletLayer, std::move(sprite));
    bullet->addComponent(std::make_shared<ProjectileController>(bullet, bulletDirection, bulletSpeed, areaSize));
    auto body = addCircleBody(bullet, bulletMass, size);
    renderManager->addRenderComponent(spriteComponent);
    registerBody(bullet, body);
}

StateArena* GameObjectFactory::stateArena() const
{
    // Used for players, bullets, spawners and blockers; layers, screens and the jukebox are
    // created without passing an arena.
    return gameObjectManager ? &gameObjectManager->getStateArena() : nullptr;
}

SpawnerController::RandomSource GameObjectFactory::randomSource() const
{
    // Copied to a local so that the lambda captures the generator's pointer and not this: the
    // factory is a plain value and may be gone while a spawner still draws numbers. The generator
    // itself must outlive every use of the returned source.
    RandomGenerator* const random = services.random;
    if (!random)
        return nullptr;
    return [random] { return random->next(); };
}

void GameObjectFactory::createSpawner(sf::Vector2f position, sf::Vector2f facing, float fullAngle)
{
    auto spawner = std::make_shared<GameObject>("Spawner", Spawner | Level, position, stateArena());
    spawner->addComponent(std::make_shared<SpawnerController>(spawner, facing, 0.f, fullAngle, *gameObjectManager,
                                                              randomSource(), services.matchRunning, services.events));
    spawner->setPosition(position);
    // With neither a body nor a sprite, a spawner skips registerBody and joins only the registry
    // and the updates.
    gameObjectManager->addGameObject(spawner);
    updateManager->addGameObject(spawner);
}

void GameObjectFactory::createBlocker(sf::Vector2f position, sf::Vector2f size)
{
    // No sprite is added, so a blocker shows up only through the collider overlay that
    // registerBody adds its body to.
    auto blocker = std::make_shared<GameObject>("Blocker", Blocker | Level, position, stateArena());
    auto body = std::make_shared<RigidBodyComponent>(blocker, noBounce, blockerMass);
    auto box = std::make_shared<BoxCollisionComponent>(false, size, blocker, body);
    body->colliders.push_back(box);
    blocker->addComponent(body);
    blocker->addComponent(box);
    registerBody(blocker, body);
}

void GameObjectFactory::createLayer(std::uint32_t type, const std::vector<std::shared_ptr<sf::Sprite>>& tiles,
                                    std::int32_t drawLayer)
{
    // A vector of sprite pointers does not convert to a vector of drawable pointers, so a new one
    // is built element by element. The sprites themselves stay shared with the caller.
    addLayer(type, drawLayer, std::vector<std::shared_ptr<sf::Drawable>>(tiles.begin(), tiles.end()));
}

void GameObjectFactory::createTileLayer(std::uint32_t type, std::vector<TilePlacement> tiles, std::int32_t drawLayer,
                                        std::vector<TileAnimation> animations)
{
    addLayer(type, drawLayer, std::move(tiles), std::move(animations));
}

// Serves both kinds of layer: the pack is either one vector of drawables or the placed tiles with
// their animations, and it is moved on to the LayerComponent constructor that fits.
template <class... Tiles>
void GameObjectFactory::addLayer(std::uint32_t type, std::int32_t drawLayer, Tiles... tiles)
{
    // placeLayer gives an unknown layer name Level alone, so such a layer ends here, before
    // anything is registered.
    if (!(type & (Background | Foreground)))
    {
        Debug::log<GameObjectFactory>("Can't create layer since it's neither foreground nor background!", Warning);
        return;
    }
    // If both flags are set the object is named "Background", while its type keeps both.
    auto layer = std::make_shared<GameObject>((type & Background) ? "Background" : "Foreground", type);
    auto component = std::make_shared<LayerComponent>(drawLayer, layer, std::move(tiles)...);
    layer->addComponent(component);
    gameObjectManager->addGameObject(layer);
    renderManager->addRenderComponent(component);
    // A layer without animations has nothing to advance, so it is kept out of the updates.
    if (component->isAnimated())
        updateManager->addGameObject(layer);
}

void GameObjectFactory::createScreen(const std::string& name, std::uint32_t type,
                                     const std::shared_ptr<sf::Sprite>& sprite, sf::Vector2u imageSize,
                                     sf::Vector2f viewSize)
{
    // The axes scale separately, so the picture is stretched to fill the view: a 400 by 300 image
    // in an 800 by 900 view gets the scale (2, 3).
    auto object = std::make_shared<GameObject>(name, type);
    auto component = std::make_shared<SpriteComponent>(0, object);
    component->setSprite(sprite);
    // An image that failed to load has no size to scale by; it draws nothing either way.
    if (imageSize.x > 0 && imageSize.y > 0)
        sprite->setScale(viewSize.x / static_cast<float>(imageSize.x), viewSize.y / static_cast<float>(imageSize.y));
    // This is the middle of the view, so the picture is centred only if the sprite's origin is its
    // own middle, which the caller must have set.
    sprite->setPosition(viewSize * 0.5f);
    object->addComponent(component);
    renderManager->addRenderComponent(component);
    gameObjectManager->addGameObject(object);
}

void GameObjectFactory::createJukebox(const std::vector<std::shared_ptr<sf::Music>>& tracks, float volume)
{
    auto object = std::make_shared<GameObject>("Jukebox", Menu | Level);
    auto audio = std::make_shared<AudioComponent>(object);
    for (const auto& track : tracks)
        audio->addTrack(track);
    audio->setVolume(volume);
    audio->setLoop();
    object->addComponent(audio);
    gameObjectManager->addGameObject(object);
    updateManager->addGameObject(object);
}

// Objects with a rigid body: the contact rules, the registry, the collider overlay, the updates
// and the physics.
void GameObjectFactory::registerBody(const std::shared_ptr<GameObject>& object,
                                     const std::shared_ptr<RigidBodyComponent>& body)
{
    // The bits follow from the object's type: a blocker, Blocker | Level, gets the category
    // Blocker and a mask of Player alone. They are set before addBody, so the world never holds a
    // body without them.
    body->setContactReaction(&ContactRules::instance());
    body->categoryBits = arenaCategoryOf(object->getType());
    body->maskBits = arenaMaskOf(body->categoryBits);
    gameObjectManager->addGameObject(object);
    renderManager->addRigidBody(body);
    updateManager->addGameObject(object);
    physicsManager->addBody(body);
}
