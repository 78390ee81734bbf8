// Levels built from maps as the Tiled editor saves them: flipped and rotated tiles, tilesets in
// their own .tsx files, objects whose kind is their "class", and the one Error line of a map
// the game refuses.
#include "gameplay/LevelUnderTest.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "resources/ScratchAssets.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

namespace
{
// The top three bits of a gid hold the orientation and the bits below them the tile's number, so H
// | 4 is 2147483652 in a CSV layer.
constexpr std::uint32_t H = 0x80000000u;
constexpr std::uint32_t V = 0x40000000u;
constexpr std::uint32_t D = 0x20000000u;

// Wraps the body in an orthogonal map one row high, so a tile's column alone decides where it is
// drawn. The body goes in as raw XML, and its order is kept: tilesets first, then layers and
// objects.
std::string mapWith(const std::string& body, int width = 8)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"" +
           std::to_string(width) + "\" height=\"1\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n" + body +
           "</map>\n";
}

// The image path is relative to the map's folder, so "floor.png" means the Maps/floor.png that
// SetUp writes.
std::string embeddedTileset(int firstGid, const std::string& name, const std::string& image)
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
           "\" tilewidth=\"32\" tileheight=\"32\"><image source=\"" + image + "\"/></tileset>\n";
}

std::string externalTileset(int firstGid, const std::string& source)
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" source=\"" + source + "\"/>\n";
}

// The root element has no firstgid, since that number belongs to the map using the tileset. The
// image path is relative to the .tsx file's own folder.
std::string tsx(const std::string& name, const std::string& image)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"" + name +
           "\" tilewidth=\"32\" tileheight=\"32\">\n <image source=\"" + image + "\"/>\n</tileset>\n";
}

// The layer is as wide as the list is long, which may be less than the map's width. Gids are
// written in decimal with their flag bits included.
std::string csvLayer(const std::vector<std::uint32_t>& gids)
{
    std::string text;
    for (const std::uint32_t gid : gids)
        text += (text.empty() ? "" : ",") + std::to_string(gid);
    return "<layer id=\"1\" name=\"Background\" width=\"" + std::to_string(gids.size()) +
           "\" height=\"1\"><data encoding=\"csv\">" + text + "</data></layer>\n";
}

// Gives each test its own asset folder, level and log. A test composes a map from the helpers
// above, passes it to load(), then inspects the level's layers and objects or the captured error
// lines.
class TiledLevelDisplay : public ::testing::Test
{
protected:
    // At 32 pixels a tile, floor.png is a 2 by 2 sheet: with first gid 1 its tiles are gids 1 to
    // 4, row by row.
    void SetUp() override
    {
        assets.writePng("Maps/floor.png", 64, 64);
        assets.writePng("Players/p.png", 48, 40);
    }

    // Overwrites the same map file and loads it into the same level, so a test that loads several
    // maps carries the level and log over from one to the next.
    bool load(const std::string& map)
    {
        assets.writeText("Maps/test.tmx", map);
        return level.store.loadMap(path);
    }

    std::vector<std::string> errors() const { return logLinesAt(log, "ERROR"); }

    // The order of these members matters: path and level are initialised from assets, so it must
    // come first. Being destroyed last, it also keeps the folder in place until the level is gone.
    ScratchAssets assets;
    const std::string path = assets.root() + "Maps/test.tmx";
    LevelUnderTest level{assets.root()};
    LogCapture log;
};

// Where the editor shows the point p of a tile's image (relative to the tile, of size size):
// the diagonal flag swaps x and y, then the horizontal flag mirrors x and the vertical one y.
sf::Vector2f shownAt(sf::Vector2f p, std::uint32_t flags, float size)
{
    // The swap has to come before the mirroring. With D | H and size 32, (8, 20) becomes (20, 8)
    // and then (12, 8); mirroring first would give (20, 24).
    if (flags & D)
        std::swap(p.x, p.y);
    if (flags & H)
        p.x = size - p.x;
    if (flags & V)
        p.y = size - p.y;
    return p;
}
} // namespace

TEST_F(TiledLevelDisplay, FlippedTilesShowTheirImageAsTheEditorDoes)
{
    // All eight combinations of the three flags. The index into this array is also the tile's
    // column in the map, which the loop below relies on.
    const std::uint32_t orientations[] = {0, H, V, H | V, D, D | H, D | V, D | H | V};
    std::vector<std::uint32_t> gids;
    for (const std::uint32_t flags : orientations)
        gids.push_back(flags | 4);
    ASSERT_TRUE(load(mapWith(embeddedTileset(1, "floor", "floor.png") + csvLayer(gids))));
    const auto tiles = LevelUnderTest::tilesOf(*level.layers().at(0));
    ASSERT_EQ(tiles.size(), 8u);

    // Three corners and an off-centre point pin down the whole affine transform.
    const sf::Vector2f points[] = {{0.f, 0.f}, {32.f, 0.f}, {0.f, 32.f}, {8.f, 20.f}};
    for (std::size_t cell = 0; cell < tiles.size(); ++cell)
    {
        const std::uint32_t flags = orientations[cell];
        const sf::Sprite& tile = *tiles[cell];
        // Gid 4 is the sheet's lower right tile whatever its flags. The rectangle must stay
        // unflipped, so the orientation has to come from the sprite's transform.
        EXPECT_EQ(tile.getTextureRect(), sf::IntRect(32, 32, 32, 32)) << "flags " << std::hex << flags;
        const sf::Vector2f cellCorner(32.f * static_cast<float>(cell), 0.f);
        for (const sf::Vector2f point : points)
        {
            // Compares where the sprite's position, origin, rotation and scale together put the
            // point, not how they are split up. In cell 1, flagged H, the point (8, 20) must land
            // at (32 + 24, 20) = (56, 20).
            const sf::Vector2f drawn = tile.getTransform().transformPoint(point);
            const sf::Vector2f expected = cellCorner + shownAt(point, flags, 32.f);
            EXPECT_NEAR(drawn.x, expected.x, 1e-3)
                << "flags " << std::hex << flags << " point " << point.x << "," << point.y;
            EXPECT_NEAR(drawn.y, expected.y, 1e-3)
                << "flags " << std::hex << flags << " point " << point.x << "," << point.y;
        }
    }
    // The transform check would also accept a shifted origin balanced by a shifted position, so
    // both are pinned down here for the plain tile.
    EXPECT_EQ(tiles[0]->getPosition(), sf::Vector2f(0.f, 0.f)) << "an unflipped tile keeps its corner at the cell's";
    EXPECT_EQ(tiles[0]->getOrigin(), sf::Vector2f(0.f, 0.f));
}

TEST_F(TiledLevelDisplay, FlagsAloneMarkNoTile)
{
    // Flag bits on an empty cell, and on an id below the first tileset, draw nothing.
    ASSERT_TRUE(load(mapWith(embeddedTileset(3, "floor", "floor.png") + csvLayer({H, D | V, H | 2, 3}), 4)));
    const auto tiles = LevelUnderTest::tilesOf(*level.layers().at(0));
    // Without their flags the gids are 0, 0, 2 and 3, and the tileset starts at 3. Just the last
    // cell has a tile, in column 3, hence x = 96.
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->getPosition(), sf::Vector2f(96.f, 0.f));
    EXPECT_TRUE(errors().empty());
}

TEST_F(TiledLevelDisplay, ExternalTilesetImageIsFoundBesideItsFile)
{
    // 96 by 32 pixels hold three tiles, which take gids 1 to 3 and let the floor tileset start at
    // 4.
    assets.writePng("Maps/Art/stone.png", 96, 32, sf::Color::Blue);
    assets.writeText("Maps/sets/stone.tsx", tsx("stone", "../Art/stone.png"));
    ASSERT_TRUE(load(mapWith(
        externalTileset(1, "sets/stone.tsx") + embeddedTileset(4, "floor", "floor.png") + csvLayer({3, 4, 0, 1}), 4)))
        << (errors().empty() ? "" : errors()[0]);
    // The path from the .tsx file is rewritten relative to the map's folder: "../Art/stone.png"
    // seen from Maps/sets becomes "Art/stone.png".
    EXPECT_TRUE(log.contains("[INFO][AssetManager]Loading tileset: stone, filename: Art/stone.png, tile size: 32, 32"));
    const auto& textures = level.store.getTextures();
    ASSERT_TRUE(textures.count("stone"));
    EXPECT_EQ(textures.at("stone")->getSize(), sf::Vector2u(96, 32));

    const auto tiles = LevelUnderTest::tilesOf(*level.layers().at(0));
    // The row is 3, 4, 0, 1 and the empty cell makes no sprite, so tiles[2] is the fourth cell and
    // sits at x = 96, not 64.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->getTexture(), textures.at("stone").get());
    // Gid 3 less the first gid 1 is tile 2, and 2 * 32 = 64.
    EXPECT_EQ(tiles[0]->getTextureRect(), sf::IntRect(64, 0, 32, 32));
    EXPECT_EQ(tiles[1]->getTexture(), textures.at("floor").get())
        << "gids from the next first gid on are the next tileset's";
    EXPECT_EQ(tiles[1]->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(tiles[2]->getTexture(), textures.at("stone").get());
    EXPECT_EQ(tiles[2]->getPosition(), sf::Vector2f(96.f, 0.f));
}

TEST_F(TiledLevelDisplay, BadExternalTilesetsFailWithOneErrorLine)
{
    // The files outside assets/ really exist, so these cases are refused for where the files are,
    // not because they are missing. The image named by outside.tsx lies inside assets/, which
    // leaves the tileset file's own place as the reason.
    assets.writePng("../outside.png", 8, 8);
    assets.writeText("../outside.tsx", tsx("outside", "assets/Maps/floor.png"));
    // Three steps up from Maps/sets lead out of assets/. The error expected below gives the same
    // image relative to Maps, with two steps.
    assets.writeText("Maps/sets/escape.tsx", tsx("escape", "../../../outside.png"));
    assets.writeText("Maps/sets/lost.tsx", tsx("lost", "absent.png"));
    assets.writeText("Maps/sets/broken.tsx", "<tileset name=\"broken\" tilewidth=\"32\"");
    assets.writeText("Maps/sets/bare.tsx", "<tileset name=\"bare\" tilewidth=\"32\" tileheight=\"32\"/>");
    const std::string maps = assets.root() + "Maps/";
    struct Case
    {
        std::string source;
        std::string error;
    };
    // The outside file is named once by a relative and once by an absolute path. The next three
    // cases fail on the tileset file itself, the last two on its image.
    const Case cases[] = {
        {"../../outside.tsx", "Tileset file is outside the assets folder: ../../outside.tsx"},
        {assets.at("../outside.tsx").string(),
         "Tileset file is outside the assets folder: " + assets.at("../outside.tsx").string()},
        {"sets/absent.tsx", "Couldn't load tileset at: " + maps + "sets/absent.tsx: the file could not be opened"},
        {"sets/broken.tsx", "Couldn't load tileset at: " + maps + "sets/broken.tsx: Malformed XML"},
        {"sets/bare.tsx",
         "Couldn't load tileset at: " + maps + "sets/bare.tsx: Element tileset \"bare\" has no \"image\" element"},
        {"sets/escape.tsx", "Image of tileset \"escape\" is outside the assets folder: ../../outside.png"},
        {"sets/lost.tsx", "Couldn't load texture at: " + maps + "sets/absent.png"},
    };
    for (const auto& testCase : cases)
    {
        // The level and log are shared by all cases, so without this the count of error lines
        // below would include those of earlier cases.
        log.clear();
        EXPECT_FALSE(load(mapWith(externalTileset(1, testCase.source) + csvLayer({1})))) << testCase.source;
        const auto lines = errors();
        ASSERT_EQ(lines.size(), 1u) << testCase.source;
        // Matches only the start of the line, which lets further detail follow, such as what the
        // XML reader adds after "Malformed XML".
        EXPECT_EQ(lines[0].rfind("[ERROR][AssetManager]" + testCase.error, 0), 0u) << lines[0];
    }
    // Checked once after the loop, as the level is the same throughout: a layer left by any of the
    // cases would show here.
    EXPECT_TRUE(level.layers().empty()) << "no layer is built once a tileset fails";
}

TEST_F(TiledLevelDisplay, ObjectsSavedWithAClassBuildTheArena)
{
    // The objects carry "class" and no "type" attribute, so their kind can be known from the class
    // alone.
    ASSERT_TRUE(
        load(mapWith("<objectgroup id=\"2\" name=\"Objects\">"
                     "<object id=\"1\" name=\"Player\" class=\"Player\" x=\"64\" y=\"32\"><properties>"
                     "<property name=\"PlayerID\" type=\"int\" value=\"0\"/>"
                     "<property name=\"Texture\" type=\"file\" value=\"Players/p.png\"/></properties></object>"
                     "<object id=\"2\" name=\"Spawner\" class=\"Spawner\" x=\"100\" y=\"50\"><properties>"
                     "<property name=\"FacingX\" type=\"float\" value=\"-1\"/>"
                     "<property name=\"Fullangle\" type=\"float\" value=\"45\"/></properties></object>"
                     "<object id=\"3\" name=\"Wall\" class=\"Blocker\" x=\"0\" y=\"0\" width=\"256\" height=\"16\"/>"
                     "</objectgroup>\n")));
    const auto players = level.objects.getPlayers();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->getPosition(), sf::Vector2f(64.f, 32.f));
    EXPECT_EQ(players[0]->getComponent<PlayerController>()->getPlayerIndex(), 0);
    std::shared_ptr<SpawnerController> spawner;
    std::shared_ptr<BoxCollisionComponent> blocker;
    for (const auto& built : level.objects.getGameObjects())
    {
        if (auto found = built->getComponent<SpawnerController>())
            spawner = found;
        // The map names this object "Wall", yet it is looked up as "Blocker": the built object
        // goes by its class, not by the name given in the editor.
        if (built->getName() == "Blocker")
            blocker = built->getComponent<BoxCollisionComponent>();
    }
    // Stops the test here if either object was not built, since both pointers are dereferenced
    // below.
    ASSERT_TRUE(spawner && blocker);
    // The map sets FacingX alone; the missing y part must come out as 0.
    EXPECT_EQ(spawner->getDirection(), sf::Vector2f(-1.f, 0.f));
    EXPECT_FLOAT_EQ(spawner->getFullAngle(), 45.f);
    EXPECT_EQ(blocker->getSize(), sf::Vector2f(256.f, 16.f));
}

TEST_F(TiledLevelDisplay, RefusedMapFeatureIsOneErrorLineNamingTheFixAndBuildsNothing)
{
    // Written out in full because mapWith() always makes an orthogonal map. It includes a tileset,
    // a layer and an object, so the empty object list checked at the end shows that the refusal
    // stopped the building.
    EXPECT_FALSE(load("<map width=\"8\" height=\"1\" tilewidth=\"32\" tileheight=\"32\" orientation=\"isometric\">" +
                      embeddedTileset(1, "floor", "floor.png") +
                      "<layer id=\"1\" name=\"Background\" width=\"8\" height=\"1\"><data encoding=\"csv\">"
                      "1</data></layer>"
                      "<objectgroup name=\"Objects\"><object name=\"Wall\" type=\"Blocker\" x=\"0\" y=\"0\"/>"
                      "</objectgroup></map>"));
    // Comparing the whole list checks the exact text and, at once, that no second error line
    // follows.
    EXPECT_EQ(errors(), (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load map at: " + path +
                                                  ": The map's orientation is \"isometric\", which the game does not "
                                                  "draw; make the arena an orthogonal map (Map > New Map > "
                                                  "Orientation: Orthogonal) and copy its layers there"}));
    EXPECT_TRUE(level.objects.getGameObjects().empty());
}

// Offsets and spacings at the ends of the integer range are summed in wide arithmetic: the map
// loads, and the sanitizer pass sees no overflow.
TEST_F(TiledLevelDisplay, OffsetsAndSpacingAtTheEndsOfTheRangeLoadWithoutOverflow)
{
    // Gid 2 brings in the spacing: the step between tiles is 32 + 2147483647 = 2147483679, past
    // the 32-bit limit. The object adds its position to the tile offset, 2147483647 twice, which
    // is 4294967294. The assertion itself only checks that the load succeeds.
    ASSERT_TRUE(load(mapWith("<tileset firstgid=\"1\" name=\"far\" tilewidth=\"32\" tileheight=\"32\" "
                             "spacing=\"2147483647\"><tileoffset x=\"2147483647\" y=\"2147483647\"/>"
                             "<image source=\"floor.png\"/></tileset>\n" +
                             csvLayer({1, 2, 0}) +
                             "<objectgroup id=\"2\" name=\"Objects\"><object id=\"1\" gid=\"1\" x=\"2147483647\" "
                             "y=\"2147483647\" width=\"32\" height=\"32\"/></objectgroup>\n")))
        << (errors().empty() ? "" : errors().front());
}
