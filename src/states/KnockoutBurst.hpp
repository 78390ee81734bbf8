// The flash where a player was knocked out: a ring that widens and fades and sparks that fly
// out from the point, drawn over the arena for a moment. It takes no clicks.
#pragma once

#include "gui/Widget.hpp"

#include <memory>

class KnockoutBurst : public gui::Widget
{
public:
    explicit KnockoutBurst(sf::Vector2f centre);
    static std::shared_ptr<KnockoutBurst> create(sf::Vector2f centre);

    // Seconds since the knock-out; at lifetime and after, nothing is drawn.
    void setAge(float seconds) { age = seconds; }
    float getAge() const { return age; }
    bool isMouseOnWidget(sf::Vector2f) const override { return false; }

    static constexpr float lifetime = 0.8f;
    static constexpr float reach = 110.f; // pixels from the centre the sparks fly

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    float age = 0.f;
};
