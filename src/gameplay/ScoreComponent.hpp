// A player's survival score: one point per tick while alive, the ticks shortening over time.
#pragma once

#include "objects/Component.hpp"

#include <cstdint>

class ScoreComponent : public Component
{
public:
    explicit ScoreComponent(std::shared_ptr<GameObject> owner);
    ~ScoreComponent() override;

    void update(float deltaTime) override;

    std::int32_t getScore() const { return score; }
    void setScore(std::int32_t value) { score = value; }

private:
    std::int32_t score = 0;
};
