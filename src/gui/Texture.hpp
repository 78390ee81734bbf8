// An image for widgets, loaded from a file. A missing or unreadable file leaves an empty
// texture and one Error log line; nothing throws.
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

namespace gui
{
class Texture
{
public:
    Texture();
    explicit Texture(const std::string& path);

    bool load(const std::string& path, const sf::IntRect& partRect = {}, const sf::IntRect& middleRect = {},
              bool smooth = defaultSmooth);

    bool isLoaded() const { return loaded; }
    // Empty (0 x 0) when nothing is loaded.
    sf::Vector2u getImageSize() const;
    // The SFML texture, shared by every widget that shows this image.
    const std::shared_ptr<sf::Texture>& getData() const { return data; }
    const std::string& getPath() const { return path; }

    static bool defaultSmooth;

private:
    std::shared_ptr<sf::Texture> data;
    std::string path;
    bool loaded = false;
};
} // namespace gui
