// Keeps every render component sorted by layer so a frame is drawn in one pass, and the
// rigid bodies whose colliders the debug overlay outlines.
#pragma once

#include <memory>
#include <vector>

namespace sf
{
class RenderTarget;
}

class RenderComponent;
class RigidBodyComponent;

class DrawList
{
public:
    // Inserted after the last component of an equal or lower layer, so the list stays sorted.
    void addRenderComponent(std::shared_ptr<RenderComponent> component);
    void addRigidBody(std::shared_ptr<RigidBodyComponent> body) { rigidBodies.push_back(std::move(body)); }

    // Draws the components of active owners in layer order, then the overlay when it is on.
    void draw(sf::RenderTarget& target) const;
    void drawColliders(const RigidBodyComponent& body, sf::RenderTarget& target) const;

    const std::vector<std::shared_ptr<RenderComponent>>& getRenderComponents() const { return renderComponents; }
    const std::vector<std::shared_ptr<RigidBodyComponent>>& getRigidBodies() const { return rigidBodies; }
    void clear();

    bool showColliders = false;

private:
    std::vector<std::shared_ptr<RenderComponent>> renderComponents;
    std::vector<std::shared_ptr<RigidBodyComponent>> rigidBodies;
};

class RenderManager : public DrawList
{
public:
    static RenderManager& getInstance();

private:
    RenderManager();
};
