/*
 * Loads image files into a shared sf::Texture and records whether the last load worked. Copies of
 * a Texture share the image, and load puts a new object in place instead of changing the old one,
 * so earlier copies keep theirs.
 */
#include "gui/Texture.hpp"

#include "base/Debug.hpp"
#include "base/ImageFile.hpp"

namespace gui
{
bool Texture::defaultSmooth = true;

Texture::Texture() : data(std::make_shared<sf::Texture>()) {}

Texture::Texture(const std::string& path) : Texture() { load(path); }

bool Texture::load(const std::string& file, const sf::IntRect& partRect, const sf::IntRect&, bool smooth)
{
    path = file;
    auto texture = std::make_shared<sf::Texture>();
    FileProblem problem = FileProblem::None;
    std::string why;
    const auto bytes = readImageFile(file, problem, why);
    loaded = bytes && texture->loadFromMemory(bytes->data(), bytes->size(), partRect);
    if (!loaded)
    {
        Debug::log<Texture>("Couldn't load texture at: " + file + refusalSuffix(problem, why), Error);
        // Drops the image of an earlier load while keeping the pointer from getData non-null.
        data = std::make_shared<sf::Texture>();
        return false;
    }
    texture->setSmooth(smooth);
    data = std::move(texture);
    return true;
}

sf::Vector2u Texture::getImageSize() const { return loaded ? data->getSize() : sf::Vector2u(0, 0); }
} // namespace gui
