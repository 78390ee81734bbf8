/*
 * Stores the shared owner and supplies the defaults: init succeeds, update does nothing.
 */
#include "objects/Component.hpp"

#include "objects/GameObject.hpp"

Component::Component(std::shared_ptr<GameObject> owner) : owner(std::move(owner)) {}

Component::~Component() = default;

bool Component::init() { return true; }

void Component::update(float) {}
