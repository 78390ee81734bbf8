#include "gui/Font.hpp"

#include "base/Debug.hpp"
#include "base/RegularFile.hpp"

#include <SFML/Graphics/Font.hpp>

#include <map>
#include <memory>
#include <vector>

namespace gui
{
namespace
{
// Far above any font file; fonts are read whole.
constexpr std::uint64_t maxFontBytes = std::uint64_t(64) << 20;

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
    // The library reads glyphs from the file's bytes for as long as the font lives.
    struct LoadedFont
    {
        std::vector<char> bytes;
        sf::Font font;
    };
    // Kept by file name, failures too: labels hold on to the faces, and a missing file is
    // reported once, not every frame.
    static std::map<std::string, std::unique_ptr<LoadedFont>> loaded;
    const std::string& path = pathOf(face);
    auto it = loaded.find(path);
    if (it == loaded.end())
    {
        auto entry = std::make_unique<LoadedFont>();
        const FileProblem problem = readRegularFile(path, maxFontBytes, entry->bytes);
        if (problem != FileProblem::None || !entry->font.loadFromMemory(entry->bytes.data(), entry->bytes.size()))
        {
            Debug::log<Font>("Couldn't load font at: " + path + refusalSuffix(problem), Error);
            entry.reset();
        }
        it = loaded.emplace(path, std::move(entry)).first;
    }
    return it->second ? &it->second->font : nullptr;
}
} // namespace gui
