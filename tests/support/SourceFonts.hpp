// Points both label faces at the fonts of the source tree while it lives, so text has its real
// size wherever the tests run from; the paths before are restored after.
#pragma once

#include "gui/Font.hpp"

#include <string>

class SourceFonts
{
public:
    SourceFonts() : savedRegular(gui::Font::getPath(gui::Font::Regular)), savedBold(gui::Font::getPath(gui::Font::Bold))
    {
        gui::Font::setPath(gui::Font::Regular, regular);
        gui::Font::setPath(gui::Font::Bold, bold);
    }
    ~SourceFonts()
    {
        gui::Font::setPath(gui::Font::Regular, savedRegular);
        gui::Font::setPath(gui::Font::Bold, savedBold);
    }
    SourceFonts(const SourceFonts&) = delete;
    SourceFonts& operator=(const SourceFonts&) = delete;

    static constexpr const char* regular = TORVANE_SOURCE_DIR "/assets/Fonts/DejaVuSans.ttf";
    static constexpr const char* bold = TORVANE_SOURCE_DIR "/assets/Fonts/DejaVuSans-Bold.ttf";

private:
    std::string savedRegular;
    std::string savedBold;
};
