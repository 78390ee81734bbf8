/*
 * Fits a fixed 1920 by 1080 layout into a window of another size, or maps units to pixels.
 */
#include "app/LayoutView.hpp"

#include <algorithm>

namespace
{
const sf::Vector2f layoutSize(1920.f, 1080.f);
}

sf::View layoutView(Scaling scaling, sf::Vector2u windowSize)
{
    const sf::Vector2f window(static_cast<float>(windowSize.x), static_cast<float>(windowSize.y));
    // An empty window also ends here, before the divisions by its size.
    if (scaling == Scaling::Pixels || window.x <= 0.f || window.y <= 0.f)
        return sf::View(sf::FloatRect(0.f, 0.f, window.x, window.y));
    sf::View view(sf::FloatRect(0.f, 0.f, layoutSize.x, layoutSize.y));
    const float scale = std::min(window.x / layoutSize.x, window.y / layoutSize.y);
    const float width = layoutSize.x * scale / window.x;
    // For 1280 by 1024, scale is 0.667, width 1 and height 720 / 1024 = 0.703, leaving bars of
    // 0.148 above and below.
    const float height = layoutSize.y * scale / window.y;
    view.setViewport(sf::FloatRect((1.f - width) / 2.f, (1.f - height) / 2.f, width, height));
    return view;
}
