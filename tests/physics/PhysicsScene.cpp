/*
 * Builds ready-made bodies for the physics tests and takes their reference cycles apart
 * afterwards. The constructor gives the world its rules, addBody makes the object and body and
 * registers them, and addCircle or addBox then hangs colliders on the result. The scene keeps its
 * own pointers to objects and bodies for the destructor. The world is held by reference, so it
 * must outlive any call that adds a body.
 */
#include "physics/PhysicsScene.hpp"

#include "gameplay/ContactRules.hpp"
#include "gameplay/PlayerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/ObjectType.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"

PhysicsScene::PhysicsScene(PhysicsWorld& world) : world(world) { world.setContactRules(contactRules()); }

const ContactRuleTable& PhysicsScene::contactRules()
{
    // The blocker pair is listed in both orders because the shape names are ordered too: CircleBox
    // with the player first, BoxCircle with the blocker first. Contacts of player and bullet are
    // reported but leave no collision record.
    static const ContactRuleTable rules = {
        {Player, Bullet, ContactShapes::CircleCircle, false, true, true},
        {Player, Player, ContactShapes::CircleCircle, true, true},
        {Player, Blocker, ContactShapes::CircleBox, true, true},
        {Blocker, Player, ContactShapes::BoxCircle, true, true},
    };
    return rules;
}

// Keeps only the bits the rules speak of: Player | Level becomes Player.
std::uint32_t PhysicsScene::categoryOf(std::uint32_t type) { return type & (Player | Bullet | Blocker); }

PhysicsScene::~PhysicsScene()
{
    // A body that a test still holds lives on after this, but without colliders.
    for (const auto& body : bodies)
        body->colliders.clear();
    for (const auto& object : objects)
        object->clearComponents();
}

std::shared_ptr<RigidBodyComponent> PhysicsScene::addBody(const std::string& name, std::uint32_t type,
                                                          sf::Vector2f position, float mass)
{
    auto object = std::make_shared<GameObject>(name, type, position);
    object->setActive(true);
    // Only types with the Player bit get a controller, which is what controllerOf relies on.
    if (type & Player)
        object->addComponent(std::make_shared<PlayerController>(object, 0, sf::Vector2f(), 1.f));
    auto body = std::make_shared<RigidBodyComponent>(object, 0.f, mass);
    // Without a reaction a contact is only logged and a hit player stays active.
    body->setContactReaction(&ContactRules::instance());
    body->categoryBits = categoryOf(type);
    // Derived from the same table the world was given, so masks and rules cannot drift apart.
    body->maskBits = categoriesMet(contactRules(), body->categoryBits);
    object->addComponent(body);
    objects.push_back(object);
    bodies.push_back(body);
    // The body has no collider yet at this point; add them before the next step if it is to touch
    // anything.
    world.addBody(body);
    return body;
}

void PhysicsScene::addCircle(const std::shared_ptr<RigidBodyComponent>& body, float radius, bool isTrigger)
{
    auto circle = std::make_shared<CircleCollisionComponent>(isTrigger, radius, body->getOwner(), body);
    body->colliders.push_back(circle);
    body->getOwner()->addComponent(circle);
}

void PhysicsScene::addBox(const std::shared_ptr<RigidBodyComponent>& body, sf::Vector2f size, bool isTrigger)
{
    auto box = std::make_shared<BoxCollisionComponent>(isTrigger, size, body->getOwner(), body);
    // The box is centred on its owner until the body's first update; start from the update's state.
    box->setPosition(body->getOwner()->getPosition());
    body->colliders.push_back(box);
    body->getOwner()->addComponent(box);
}

std::shared_ptr<RigidBodyComponent> PhysicsScene::addPlayer(sf::Vector2f position, float radius)
{
    auto body = addBody("Player", Player | Level, position, 0.25f);
    addCircle(body, radius);
    return body;
}

std::shared_ptr<RigidBodyComponent> PhysicsScene::addBullet(sf::Vector2f position, float radius)
{
    auto body = addBody("Bullet", Bullet | Level, position, 1.f);
    addCircle(body, radius);
    return body;
}

std::shared_ptr<RigidBodyComponent> PhysicsScene::addBlocker(sf::Vector2f position, sf::Vector2f size)
{
    // The huge mass makes the inverse mass practically zero, so a collision pushes the player and
    // leaves the blocker in place.
    auto body = addBody("Blocker", Blocker | Level, position, 1e30f);
    addBox(body, size);
    return body;
}

PlayerController& PhysicsScene::controllerOf(const RigidBodyComponent& body)
{
    // Dereferenced unchecked: the body's owner must have been built with the Player bit.
    return *body.getOwner()->getComponent<PlayerController>();
}

GameObject& PhysicsScene::ownerOf(const RigidBodyComponent& body) { return *body.getOwner(); }
