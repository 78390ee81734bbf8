// The faces labels draw with, loaded from files on first use and kept until exit. The files are
// found relative to the working directory, beside the game's other assets.
#pragma once

#include <string>

namespace sf
{
class Font;
}

namespace gui
{
class Font
{
public:
    enum Face
    {
        Regular,
        Bold
    };

    static void setPath(Face face, const std::string& path);
    static const std::string& getPath(Face face);

    // Null when the file cannot be loaded; that is logged once per file.
    static const sf::Font* get(Face face);
};
} // namespace gui
