// Keeps every render component sorted by layer so a frame is drawn in one pass, and the
// rigid bodies whose colliders the debug overlay outlines, hollow and one pixel wide, in the
// colours the program hands in. A frame is drawn batched: runs of
// sprites that share a texture go out as one draw call each (split where sprites cross the view's
// edge), and tile layers as their prebuilt runs. Drawing every sprite on its own stays
// available, for comparison; both fill the same pixels.
#pragma once

#include "rendering/ColliderColours.hpp"
#include "rendering/SpriteBatch.hpp"

#include <memory>
#include <vector>

namespace sf
{
class RenderTarget;
}

class RenderComponent;
class RigidBodyComponent;

enum class DrawMode
{
    Batched,
    PerSprite
};

class DrawList
{
public:
    // Inserted after the last component of an equal or lower layer, so the list stays sorted.
    void addRenderComponent(std::shared_ptr<RenderComponent> component);
    void addRigidBody(std::shared_ptr<RigidBodyComponent> body) { rigidBodies.push_back(std::move(body)); }
    // Kept by clear, as the program's choice.
    void setColliderColours(ColliderColours colours) { colliderColours = std::move(colours); }

    // Draws the components of active owners in layer order, then the overlay when it is on.
    void draw(sf::RenderTarget& target);
    void drawColliders(const RigidBodyComponent& body, sf::RenderTarget& target) const;
    const ColliderColours& getColliderColours() const { return colliderColours; }

    const std::vector<std::shared_ptr<RenderComponent>>& getRenderComponents() const { return renderComponents; }
    const std::vector<std::shared_ptr<RigidBodyComponent>>& getRigidBodies() const { return rigidBodies; }
    void clear();

    bool showColliders = false;
    DrawMode drawMode = DrawMode::Batched;

private:
    SpriteBatch batch;
    ColliderColours colliderColours;
    std::vector<std::shared_ptr<RenderComponent>> renderComponents;
    std::vector<std::shared_ptr<RigidBodyComponent>> rigidBodies;
};
