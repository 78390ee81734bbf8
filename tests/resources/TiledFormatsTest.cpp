// The shipped arena as the Tiled editor itself saves it, in every tile layer format it offers
// and with its tileset embedded or in a .tsx file, builds exactly the arena of the original;
// so does a small map with tiles in every flipped and rotated orientation.
// The saves are made here, by tools/tiled_formats.py, which runs the editor from the command
// line; without the editor installed the test is skipped.
#include "gameplay/LevelUnderTest.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/ScratchAssets.hpp"
#include "support/LogCapture.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <typeinfo>

namespace
{
const std::string shippedMap = "topdowntest01";

bool onPath(const std::string& command)
{
    return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

class Describer
{
public:
    template <class T>
    Describer& operator<<(const T& value)
    {
        text << value;
        return *this;
    }
    Describer& operator<<(sf::Vector2f value) { return *this << "(" << value.x << ", " << value.y << ")"; }
    Describer& operator<<(sf::Vector2u value) { return *this << value.x << "x" << value.y; }
    Describer& operator<<(const sf::IntRect& rect)
    {
        return *this << "(" << rect.left << ", " << rect.top << ", " << rect.width << ", " << rect.height << ")";
    }
    Describer& operator<<(const sf::Sprite& sprite)
    {
        *this << "at " << sprite.getPosition() << " origin " << sprite.getOrigin() << " turned " << sprite.getRotation()
              << " scaled " << sprite.getScale() << " showing " << sprite.getTextureRect() << " of ";
        return sprite.getTexture() ? *this << sprite.getTexture()->getSize() : *this << "nothing";
    }

    void line()
    {
        lines.push_back(text.str());
        text.str("");
    }

    std::vector<std::string> lines;

private:
    std::ostringstream text = [] {
        std::ostringstream stream;
        stream << std::setprecision(9);
        return stream;
    }();
};

// Everything a player could tell apart: the images, every object with its place, and every
// component with what it draws or does.
std::vector<std::string> describeArena(const LevelUnderTest& level)
{
    Describer out;
    const std::map<std::string, std::shared_ptr<sf::Texture>> textures(level.store.getTextures().begin(),
                                                                       level.store.getTextures().end());
    for (const auto& [key, texture] : textures)
        (out << "texture " << key << " " << texture->getSize()).line();
    for (const auto& object : level.objects.getGameObjects())
    {
        (out << "object " << object->getName() << " type " << object->getType() << " at " << object->getPosition()
             << (object->isActive() ? " active" : " inactive"))
            .line();
        for (const auto& component : object->getComponents())
        {
            out << "  ";
            if (const auto layer = std::dynamic_pointer_cast<LayerComponent>(component))
            {
                (out << "layer " << layer->getLayer() << " with " << LevelUnderTest::tilesOf(*layer).size() << " tiles")
                    .line();
                for (const auto& tile : LevelUnderTest::tilesOf(*layer))
                    (out << "    tile " << *tile).line();
                continue;
            }
            if (const auto sprite = std::dynamic_pointer_cast<SpriteComponent>(component))
                out << "sprite on layer " << sprite->getLayer() << " " << *sprite->getSprite();
            else if (const auto box = std::dynamic_pointer_cast<BoxCollisionComponent>(component))
                out << "box " << box->getPosition() << " " << box->getSize();
            else if (const auto circle = std::dynamic_pointer_cast<CircleCollisionComponent>(component))
                out << "circle " << circle->getPosition() << " radius " << circle->getRadius();
            else if (const auto player = std::dynamic_pointer_cast<PlayerController>(component))
                out << "player " << player->getPlayerIndex() << " speed " << player->getSpeed();
            else if (const auto spawner = std::dynamic_pointer_cast<SpawnerController>(component))
                out << "spawner facing " << spawner->getDirection() << " over " << spawner->getFullAngle();
            else
                out << typeid(static_cast<const Component&>(*component)).name();
            out.line();
        }
    }
    return out.lines;
}

struct Loaded
{
    bool loaded;
    std::vector<std::string> arena;
    std::vector<std::string> log;
};

Loaded load(const ScratchAssets& assets, const std::string& map)
{
    LogCapture log;
    LevelUnderTest level(assets.root());
    Loaded result;
    result.loaded = level.store.loadMap(assets.root() + "Maps/" + map);
    result.arena = describeArena(level);
    // The first load also constructs singletons, which log it; keep what the level says.
    for (const auto& line : log.messages())
        if (line.find("[AssetManager]") != std::string::npos || line.rfind("[INFO]", 0) != 0)
            result.log.push_back(line);
    return result;
}

// What the editor writes on the "data" element of each format it offers.
const std::pair<const char*, const char*> dataElements[] = {
    {"xml", "<data>"},
    {"base64", "<data encoding=\"base64\">"},
    {"base64-zlib", "<data encoding=\"base64\" compression=\"zlib\">"},
    {"base64-gzip", "<data encoding=\"base64\" compression=\"gzip\">"},
    {"base64-zstd", "<data encoding=\"base64\" compression=\"zstd\">"},
    {"csv", "<data encoding=\"csv\">"},
};

// Has the editor save Maps/<stem>.tmx of assets in every format, both ways, and checks that each
// save is what it claims to be and builds the arena of the original.
void expectEditorSavesBuildTheSameArena(const ScratchAssets& assets, const std::string& stem)
{
    const std::filesystem::path listing = assets.at("../saves.txt");
    const std::filesystem::path messages = assets.at("../tiled.txt");
    const std::string command = "python3 " +
                                quoted(std::filesystem::path(TORVANE_SOURCE_DIR) / "tools" / "tiled_formats.py") + " " +
                                quoted(assets.at("Maps/" + stem + ".tmx")) + " >" + quoted(listing) + " 2>" +
                                quoted(messages);
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(messages);

    const Loaded original = load(assets, stem + ".tmx");
    ASSERT_TRUE(original.loaded) << ::testing::PrintToString(original.log);
    ASSERT_GT(std::count_if(original.arena.begin(), original.arena.end(),
                            [](const std::string& line) { return line.rfind("    tile ", 0) == 0; }),
              0)
        << "the arena has tiles to compare";

    std::istringstream saves(readFile(listing));
    std::vector<std::string> checked;
    for (std::string save; std::getline(saves, save);)
    {
        const std::string text = readFile(assets.at("Maps/" + save));
        EXPECT_NE(text.find("tiledversion=\"1.8"), std::string::npos) << save << " was written by the editor";
        for (const auto& [format, element] : dataElements)
        {
            if (save.find("." + std::string(format) + ".") != std::string::npos)
            {
                EXPECT_NE(text.find(element), std::string::npos) << save << " holds its layers as " << format;
            }
        }
        const bool external = save.find(".external.") != std::string::npos;
        EXPECT_EQ(text.find("source=\"tilesets/") != std::string::npos, external) << save;

        const Loaded loaded = load(assets, save);
        EXPECT_TRUE(loaded.loaded) << save << ": " << ::testing::PrintToString(loaded.log);
        EXPECT_EQ(loaded.arena, original.arena) << save;
        EXPECT_EQ(loaded.log, original.log) << save << " logs the same tilesets and layers";
        checked.push_back(save);
    }
    EXPECT_EQ(checked.size(), 2 * std::size(dataElements)) << ::testing::PrintToString(checked);
}

bool editorInstalled() { return onPath("tiled") && onPath("zstd") && onPath("python3"); }
} // namespace

// Each load frees all its textures, and with them the display connection; a new one made right
// after the last one closed is sometimes refused by the X server. The tests below hold one
// context throughout, which keeps a single connection open.

TEST(TiledFormatsDisplay, EverySaveOfTheShippedMapByTheEditorBuildsTheSameArena)
{
    if (!editorInstalled())
        GTEST_SKIP() << "needs the tiled, zstd and python3 commands (tools/setup.sh installs them)";
    const sf::Context keepDisplayOpen;
    ScratchAssets assets;
    std::filesystem::copy(std::filesystem::path(TORVANE_SOURCE_DIR) / "assets", assets.at(""),
                          std::filesystem::copy_options::recursive);
    expectEditorSavesBuildTheSameArena(assets, shippedMap);
}

TEST(TiledFormatsDisplay, FlippedTilesSurviveEverySaveByTheEditor)
{
    if (!editorInstalled())
        GTEST_SKIP() << "needs the tiled, zstd and python3 commands (tools/setup.sh installs them)";
    const sf::Context keepDisplayOpen;
    ScratchAssets assets;
    assets.writePng("Maps/floor.png", 64, 64);
    // Tile 4 in all eight orientations, then the flags on other tiles and an empty cell.
    assets.writeText(
        "Maps/flipped.tmx",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"4\" "
        "height=\"3\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
        " <tileset firstgid=\"1\" name=\"floor\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">\n"
        "  <image source=\"floor.png\" width=\"64\" height=\"64\"/>\n </tileset>\n"
        " <layer id=\"1\" name=\"Background\" width=\"4\" height=\"3\">\n  <data encoding=\"csv\">\n"
        "4,2147483652,1073741828,3221225476,\n536870916,2684354564,1610612740,3758096388,\n"
        "2147483649,0,1073741826,536870915\n</data>\n </layer>\n"
        "</map>\n");
    expectEditorSavesBuildTheSameArena(assets, "flipped");
}
