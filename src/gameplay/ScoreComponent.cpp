// Placeholder until scoring lands.
#include "gameplay/ScoreComponent.hpp"

ScoreComponent::ScoreComponent(std::shared_ptr<GameObject> owner) : Component(std::move(owner)) {}

ScoreComponent::~ScoreComponent() = default;

void ScoreComponent::update(float) {}
