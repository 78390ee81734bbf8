#include "gui/Font.hpp"

#include "base/Debug.hpp"

#include <SFML/Graphics/Font.hpp>

#include <map>
#include <memory>

namespace gui
{
namespace
{
std::string& pathOf(Font::Face face)
{
    static std::string paths[] = {"../assets/Fonts/DejaVuSans.ttf", "../assets/Fonts/DejaVuSans-Bold.ttf"};
    return paths[face == Font::Bold ? 1 : 0];
}
} // namespace

void Font::setPath(Face face, const std::string& path) { pathOf(face) = path; }

const std::string& Font::getPath(Face face) { return pathOf(face); }

const sf::Font* Font::get(Face face)
{
    // Kept by file name, failures too: labels hold on to the faces, and a missing file is
    // reported once, not every frame.
    static std::map<std::string, std::unique_ptr<sf::Font>> loaded;
    const std::string& path = pathOf(face);
    auto it = loaded.find(path);
    if (it == loaded.end())
    {
        auto font = std::make_unique<sf::Font>();
        if (!font->loadFromFile(path))
        {
            Debug::log<Font>("Couldn't load font at: " + path, Error);
            font.reset();
        }
        it = loaded.emplace(path, std::move(font)).first;
    }
    return it->second.get();
}
} // namespace gui
