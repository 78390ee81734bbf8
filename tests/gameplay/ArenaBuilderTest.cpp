/*
 * Checks what loading a Tiled map builds, by writing map texts and small images into a scratch
 * folder and loading them with the asset store. Helper functions put the XML together piece by
 * piece, the fixture wraps it in a map header and loads it, and the tests then read the object
 * registry, the draw layers, the store's textures and the captured log lines. The images a map
 * names must be on disk before it is loaded. Registries, store and log last for one test, so a
 * second load in the same test meets what the first one left.
 */
#include "gameplay/LevelUnderTest.hpp"
#include "gameplay/PlayerController.hpp"
#include "gameplay/SpawnerController.hpp"
#include "objects/GameObject.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/BoxCollisionComponent.hpp"
#include "physics/CircleCollisionComponent.hpp"
#include "physics/PhysicsManager.hpp"
#include "physics/RigidBodyComponent.hpp"
#include "rendering/LayerComponent.hpp"
#include "rendering/RenderManager.hpp"
#include "rendering/SpriteComponent.hpp"
#include "resources/AssetStore.hpp"
#include "resources/ScratchAssets.hpp"
#include "resources/TmxMap.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The map is fixed at 10 x 2 cells and its tiles are square; a test that needs another size or
// further map attributes writes its own map element. A tile size of 0 is written as it is, which
// the refusal tests use.
std::string tmx(const std::string& body, int tile = 32)
{
    const std::string size = std::to_string(tile);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map width=\"10\" height=\"2\" tilewidth=\"" + size +
           "\" tileheight=\"" + size + "\">\n" + body + "</map>\n";
}

// Writes neither a column count nor a tile count, so both have to come from the image: 64 x 64
// pixels with tiles of 32 give two columns and four tiles, which are gids 1 to 4 when firstGid is
// 1. The image path is relative to the map's folder.
std::string tileset(const std::string& name, int firstGid, const std::string& image, int tile = 32)
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\"><image source=\"" + image +
           "\"/></tileset>\n";
}

// The size and the ids are written as given and need not agree, so a test can claim a huge layer
// and supply a single id.
std::string layer(const std::string& name, int width, int height, const std::string& csv)
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"><data encoding=\"csv\">" + csv + "</data></layer>\n";
}

std::string group(const std::string& objects)
{
    return "<objectgroup name=\"Objects\">" + objects + "</objectgroup>\n";
}

using Properties = std::vector<std::pair<std::string, std::string>>;

// The attributes go into the tag as they stand, so a caller can give a position, a size or a gid,
// or leave them out. Nothing is escaped: names and values must hold no quotes, ampersands or angle
// brackets, or the map is no longer well-formed XML.
std::string object(const std::string& name, const std::string& type, const std::string& attributes,
                   const Properties& properties = {})
{
    std::string text = "<object name=\"" + name + "\" type=\"" + type + "\" " + attributes + "><properties>";
    for (const auto& [key, value] : properties)
        text += "<property name=\"" + key + "\" value=\"" + value + "\"/>";
    return text + "</properties></object>";
}

// The object is named "Player" whatever its id, so tests tell players apart by index, texture key
// or position. The texture path is relative to the assets root, unlike a tileset's image.
std::string player(int id, const std::string& texture = "Players/p.png", const std::string& at = "x=\"0\" y=\"0\"")
{
    return object("Player", "Player", at, {{"PlayerID", std::to_string(id)}, {"Texture", texture}});
}

// 20 cells of a 10 x 2 layer, all empty but the ones given.
std::string cells(std::initializer_list<std::pair<int, int>> filled)
{
    // A cell's index is row * 10 + column, so cell 13 is column 3 of row 1. The index must be 0 to
    // 19, since it is not checked below, and a cell given twice keeps its last gid.
    std::vector<int> data(20, 0);
    for (const auto& [cell, gid] : filled)
        data[static_cast<std::size_t>(cell)] = gid;
    // Each id is followed by a comma, the last one too, so these maps also need the reader to
    // accept a trailing comma.
    std::string text;
    for (const int gid : data)
        text += std::to_string(gid) + ",";
    return text;
}

// GoogleTest makes a new fixture object for each test, so no textures, objects or log lines carry
// over from one test to the next.
class LevelLoadingDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At the default tile size this image holds exactly four tiles in two columns. The player
        // image has unequal sides so that a swapped width and height would show.
        assets.writePng("Maps/floor.png", 64, 64);
        assets.writePng("Players/p.png", 48, 40);
    }

    // Writes over the same file at each call, while the store and the registries stay the same. A
    // test that needs a clean level for its second map has to make another LevelUnderTest.
    bool load(const std::string& body, int tile = 32)
    {
        assets.writeText("Maps/test.tmx", tmx(body, tile));
        return store.loadMap(assets.root() + "Maps/test.tmx");
    }

    std::vector<std::string> linesAt(const std::string& level) const { return logLinesAt(log, level); }
    std::vector<std::shared_ptr<LayerComponent>> layers() const { return arena.layers(); }
    static std::vector<std::shared_ptr<sf::Sprite>> tilesOf(const LayerComponent& layerComponent)
    {
        return LevelUnderTest::tilesOf(layerComponent);
    }

    // The order of these members matters: the arena is built from the root of the assets, and the
    // references below it bind to the arena's own members. Moving the assets or the arena down
    // would use an object before it is constructed.
    ScratchAssets assets;
    LevelUnderTest arena{assets.root()};
    GameObjectRegistry& objects = arena.objects;
    DrawList& render = arena.render;
    const GameObjectFactory& factory = arena.factory;
    AssetStore& store = arena.store;
    LogCapture log;
};
} // namespace

TEST_F(LevelLoadingDisplay, LogsTheMapTilesetAndLayerAsTheyLoad)
{
    // The map's 30 x 17 cells differ from the layer's 1 x 1, so a log line that took its size from
    // the wrong element would fail. The whole list is compared, so one more INFO line or another
    // order fails too.
    assets.writeText("Maps/arena.tmx", "<map width=\"30\" height=\"17\" tilewidth=\"64\" tileheight=\"64\">" +
                                           tileset("floor", 1, "floor.png", 64) + layer("Background", 1, 1, "1") +
                                           "</map>");
    ASSERT_TRUE(store.loadMap(assets.root() + "Maps/arena.tmx"));
    EXPECT_EQ(linesAt("INFO"), (std::vector<std::string>{
                                   "[INFO][AssetManager]Loading tilemap with size: 30, 17 and tile size: 64, 64",
                                   "[INFO][AssetManager]Loading tileset: floor, filename: floor.png, tile size: 64, 64",
                                   "[INFO][AssetManager]Loading layer: Background with width: 1 and height: 1",
                               }));
}

TEST_F(LevelLoadingDisplay, TilesArePlacedAndCutFromTheirTilesetImage)
{
    // Tiles of 32, an image 64 wide (two columns), a layer 10 wide: cell 13 with gid 4.
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") + layer("Background", 10, 2, cells({{13, 4}, {0, 1}}))));
    const auto built = layers();
    ASSERT_EQ(built.size(), 1u);
    // Tiles come in cell order, left to right and then down, so cell 0 is first although the test
    // names cell 13 first.
    const auto tiles = tilesOf(*built[0]);
    ASSERT_EQ(tiles.size(), 2u) << "empty cells build nothing";
    EXPECT_EQ(tiles[0]->getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(tiles[0]->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    // Cell 13 is column 3 of row 1, so it lies at 3 * 32, 1 * 32. Its gid 4 less the first gid 1
    // is tile 3, which with two columns is column 1 of row 1, cut from 32, 32.
    EXPECT_EQ(tiles[1]->getPosition(), sf::Vector2f(96.f, 32.f));
    EXPECT_EQ(tiles[1]->getTextureRect(), sf::IntRect(32, 32, 32, 32));
    // Compares addresses: the sprite must show the registry's own texture and not a copy of it.
    EXPECT_EQ(tiles[1]->getTexture(), store.getTextures().at("floor").get());
    EXPECT_EQ(built[0]->getOwner()->getName(), "Background");
    EXPECT_FALSE(built[0]->getOwner()->isActive());
}

TEST_F(LevelLoadingDisplay, SecondTilesetStartsAtItsFirstGid)
{
    // The big image has 8 x 8 tiles, so it covers gids 1 to 64 and the small one starts right
    // after it. Gid 64 is tile 63, at column 7 of row 7, hence 224, 224; gid 65 must switch to
    // tile 0 of the small image, and gid 66 to its tile 1.
    assets.writePng("Maps/big.png", 256, 256);
    assets.writePng("Maps/small.png", 64, 32);
    ASSERT_TRUE(load(tileset("big", 1, "big.png") + tileset("small", 65, "small.png") +
                     layer("Background", 10, 2, cells({{0, 64}, {1, 65}, {2, 66}}))));
    const auto tiles = tilesOf(*layers().at(0));
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->getTexture(), store.getTextures().at("big").get());
    EXPECT_EQ(tiles[0]->getTextureRect(), sf::IntRect(224, 224, 32, 32));
    EXPECT_EQ(tiles[1]->getTexture(), store.getTextures().at("small").get());
    EXPECT_EQ(tiles[1]->getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(tiles[2]->getTextureRect(), sf::IntRect(32, 0, 32, 32));
}

TEST_F(LevelLoadingDisplay, TilesWithoutATilesetOrAColumnAreSkipped)
{
    // At 16 pixels wide the image has 16 / 32 = 0 columns, a count by which no tile number may be
    // divided. Of the four gids only 5 can be drawn: 3 comes before the first tileset, 9 belongs
    // to this image, and -1 draws nothing.
    assets.writePng("Maps/narrow.png", 16, 64);
    ASSERT_TRUE(load(tileset("floor", 5, "floor.png") + tileset("narrow", 9, "narrow.png") +
                     layer("Background", 10, 2, cells({{0, 3}, {1, 5}, {2, 9}, {3, -1}}))));
    const auto tiles = tilesOf(*layers().at(0));
    ASSERT_EQ(tiles.size(), 1u) << "gids below the first tileset and an image narrower than a tile draw nothing";
    EXPECT_EQ(tiles[0]->getPosition(), sf::Vector2f(32.f, 0.f));
    EXPECT_TRUE(linesAt("ERROR").empty());
}

TEST_F(LevelLoadingDisplay, TilesetsSharingANameEachDrawTheirOwnImage)
{
    // The registry is keyed by name and so has room for one of the two, which means that tiles
    // must get their texture from their own tileset and not by looking up the name. The different
    // image sizes show which one a tile got.
    assets.writePng("Maps/other.png", 32, 32, sf::Color::Blue);
    ASSERT_TRUE(load(tileset("tiles", 1, "floor.png") + tileset("tiles", 5, "other.png") +
                     layer("Background", 10, 2, cells({{0, 1}, {1, 5}}))));
    const auto tiles = tilesOf(*layers().at(0));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->getTexture()->getSize(), sf::Vector2u(64, 64));
    EXPECT_EQ(tiles[1]->getTexture()->getSize(), sf::Vector2u(32, 32));
    EXPECT_EQ(tiles[1]->getTexture(), store.getTextures().at("tiles").get()) << "the registry keeps the last";
}

TEST_F(LevelLoadingDisplay, ReplacedRegistryTextureStaysAliveForTheSpritesShowingIt)
{
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") + layer("Background", 10, 2, cells({{0, 1}}))));
    // A weak pointer does not keep the texture alive, so if it has not expired later on, something
    // other than this test and the registry entry owns the texture. An sf::Sprite holds only a
    // plain pointer to its texture and would be left dangling.
    const std::weak_ptr<sf::Texture> first = store.getTextures().at("floor");
    const sf::Texture* shown = tilesOf(*layers().at(0))[0]->getTexture();

    // The same tileset name replaces the registry entry. This map has no layer, so the tiles from
    // the first load are the ones at risk.
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png")));
    EXPECT_NE(store.getTextures().at("floor").get(), shown);
    ASSERT_FALSE(first.expired()) << "the first layer's tiles still point at it";
    EXPECT_EQ(first.lock().get(), shown);
}

TEST_F(LevelLoadingDisplay, DrawLayersStackBackgroundPlayersAndForeground)
{
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") + layer("Background", 10, 2, cells({{0, 1}})) +
                     layer("Foreground", 10, 2, cells({{1, 2}})) + group(player(0))));
    // The player comes last in the map but is drawn second, so the list must be ordered by layer
    // number and not by the order of loading.
    std::vector<std::pair<std::string, std::int32_t>> drawn;
    for (const auto& component : render.getRenderComponents())
        drawn.emplace_back(component->getOwner()->getName(), component->getLayer());
    EXPECT_EQ(drawn,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Background", 0}, {"Player", 1}, {"Foreground", 3}}));
    EXPECT_EQ(objects.getGameObject("Background")->getType(), 0x102u);
    EXPECT_EQ(objects.getGameObject("Foreground")->getType(), 0x202u);
}

TEST_F(LevelLoadingDisplay, UnknownLayerNameIsWarnedAndSkipped)
{
    // The unknown layer stands between two known ones, which shows that loading goes on after the
    // warning and that no empty object is left behind for the skipped layer.
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") + layer("Background", 10, 2, cells({{0, 1}})) +
                     layer("Decoration", 10, 2, cells({{0, 1}})) + layer("Foreground", 10, 2, cells({{0, 1}}))));
    EXPECT_EQ(linesAt("WARNING"),
              (std::vector<std::string>{
                  "[WARNING][GameObjectFactory]Can't create layer since it's neither foreground nor background!"}));
    EXPECT_EQ(layers().size(), 2u);
    EXPECT_EQ(objects.getGameObjects().size(), 2u);
}

TEST_F(LevelLoadingDisplay, PlayerImagesAreKeyedByObjectNameInLoadOrder)
{
    assets.writePng("Players/q.png", 20, 30);
    ASSERT_TRUE(load(group(player(0, "Players/p.png", "x=\"100\" y=\"200\"") + player(1, "Players/q.png"))));
    const auto& textures = store.getTextures();
    ASSERT_TRUE(textures.count("Player0") && textures.count("Player1"));
    EXPECT_EQ(textures.at("Player0")->getSize(), sf::Vector2u(48, 40));
    EXPECT_EQ(textures.at("Player1")->getSize(), sf::Vector2u(20, 30));
    EXPECT_EQ(store.getSprites().at("Player1")->getTexture(), textures.at("Player1").get());

    const auto players = objects.getPlayers();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->getPosition(), sf::Vector2f(100.f, 200.f));
    EXPECT_FALSE(players[0]->isActive());
    // The sprite itself is copied for the player, while the copy still points to the one texture
    // in the registry.
    const auto sprite = players[0]->getComponent<SpriteComponent>()->getSprite();
    EXPECT_NE(sprite, store.getSprites().at("Player0")) << "each player draws its own copy";
    EXPECT_EQ(sprite->getTexture(), textures.at("Player0").get());
    const auto controller = players[1]->getComponent<PlayerController>();
    EXPECT_EQ(controller->getPlayerIndex(), 1);
    EXPECT_FLOAT_EQ(controller->getSpeed(), 500.f);
    // The image is 20 x 30, so a radius of 10 can only come from the width; half the height would
    // be 15.
    EXPECT_FLOAT_EQ(players[1]->getComponent<CircleCollisionComponent>()->getRadius(), 10.f) << "half the image width";
}

// Keys stay one per player, but a picture they share is decoded once, however often it is named.
TEST_F(LevelLoadingDisplay, AnImageNamedByManyPlayersIsDecodedOnce)
{
    ASSERT_TRUE(load(group(player(0) + player(1) + player(2))));
    const auto& textures = store.getTextures();
    ASSERT_TRUE(textures.count("Player0") && textures.count("Player2"));
    // Both keys must hold the same texture pointer; two textures decoded from the same file would
    // have different addresses. The sprites stay separate for each key.
    EXPECT_EQ(textures.at("Player0"), textures.at("Player1"));
    EXPECT_EQ(textures.at("Player0"), textures.at("Player2"));
    EXPECT_NE(store.getSprites().at("Player0"), store.getSprites().at("Player2"));
}

TEST_F(LevelLoadingDisplay, EveryPlayerUpToTheFourthIsBuiltAndOthersAreSkippedSilently)
{
    // Built whatever the player count: each match chooses which of them take part.
    assets.writeText("Maps/test.tmx",
                     tmx(group(player(3) + player(0) + player(4) + player(1) + player(2) + player(-5))));
    ASSERT_TRUE(store.loadMap(assets.root() + "Maps/test.tmx"));
    std::vector<std::int32_t> indices;
    for (const auto& built : objects.getPlayers())
        indices.push_back(built->getComponent<PlayerController>()->getPlayerIndex());
    // Players keep the order they have in the map and are not sorted by index. Only 0 to 3 are
    // built, so 4 and -5 drop out, and the load still succeeds without a warning or an error.
    EXPECT_EQ(indices, (std::vector<std::int32_t>{3, 0, 1, 2}));
    EXPECT_TRUE(linesAt("WARNING").empty());
    EXPECT_TRUE(linesAt("ERROR").empty());
}

TEST_F(LevelLoadingDisplay, BlockersAndSpawnersAreBuiltFromTheirObjects)
{
    ASSERT_TRUE(
        load(group(object("Wall", "Blocker", "x=\"64\" y=\"-8\" width=\"128\" height=\"32.5\"") +
                   object("Post", "Blocker", "x=\"5\" y=\"6\"") +
                   object("Gun", "Spawner", "x=\"960.7\" y=\"540\"",
                          {{"FacingX", "0.5"}, {"FacingY", "-1"}, {"Fullangle", "90"}, {"Mass", "2"}}) +
                   object("Plain", "Spawner", "x=\"0\" y=\"0\"") + object("Note", "Comment", "x=\"1\" y=\"1\""))));
    // Built objects carry the name of their kind, so "Wall" and "Post" are both found as
    // "Blocker". Whatever has another name is counted as a spawner, so an object wrongly built for
    // the "Comment" entry would make the spawner count 3.
    std::vector<std::shared_ptr<GameObject>> blockers, spawners;
    for (const auto& built : objects.getGameObjects())
        (built->getName() == "Blocker" ? blockers : spawners).push_back(built);
    ASSERT_EQ(blockers.size(), 2u);
    EXPECT_EQ(blockers[0]->getPosition(), sf::Vector2f(64.f, -8.f));
    // Positions and sizes are cut to whole numbers, so a height of 32.5 becomes 32 and an x of
    // 960.7 becomes 960. The facing properties keep their fractions.
    EXPECT_EQ(blockers[0]->getComponent<BoxCollisionComponent>()->getSize(), sf::Vector2f(128.f, 32.f));
    // A blocker without a width and height is still built, with an empty box.
    EXPECT_EQ(blockers[1]->getComponent<BoxCollisionComponent>()->getSize(), sf::Vector2f(0.f, 0.f));
    ASSERT_EQ(spawners.size(), 2u) << "an object of another type is ignored";
    EXPECT_EQ(spawners[0]->getPosition(), sf::Vector2f(960.f, 540.f));
    const auto aimed = spawners[0]->getComponent<SpawnerController>();
    EXPECT_EQ(aimed->getDirection(), sf::Vector2f(0.5f, -1.f));
    EXPECT_FLOAT_EQ(aimed->getFullAngle(), 90.f);
    const auto plain = spawners[1]->getComponent<SpawnerController>();
    EXPECT_EQ(plain->getDirection(), sf::Vector2f(0.f, 0.f)) << "no facing properties face nowhere";
    EXPECT_FLOAT_EQ(plain->getFullAngle(), 0.f);
}

TEST_F(LevelLoadingDisplay, MissingMapFileNamesTheMapFolder)
{
    EXPECT_FALSE(store.loadMap(assets.root() + "Maps/absent.tmx"));
    // For a file that cannot be opened the line ends at the folder. A file that opens but is
    // refused is named in full, as the malformed map in the next test shows.
    EXPECT_EQ(linesAt("ERROR"),
              (std::vector<std::string>{"[ERROR][AssetManager]Couldn't load map at: " + assets.root() + "Maps/"}));
}

TEST_F(LevelLoadingDisplay, BadMapsFailWithOneErrorLineNamingTheCause)
{
    // A real image just outside the assets root, so the cases that name it are refused for where
    // it lies and not because it is missing.
    assets.writePng("../outside.png", 8, 8);
    const std::string floor = tileset("floor", 1, "floor.png");
    const std::string path = assets.root() + "Maps/test.tmx";
    // Most cases leave the tile size at its default; only the one with tiles of size 0 sets it.
    struct Case
    {
        std::string body;
        std::string error;
        int tile = 32;
    };
    // Each error is the start of the expected line, since a parser may add its own detail after
    // it. Player textures are resolved from the assets root, so one step up leaves it, while
    // tileset images start in Maps and need two. The last case claims 10,000,000,000 cells, more
    // than 32 bits can count, and must be refused by its size although it supplies one id.
    const Case cases[] = {
        {group(object("Player", "Player", "x=\"0\" y=\"0\"", {{"Texture", "Players/p.png"}})),
         "Player ID not set for player!"},
        {group(object("Player", "Player", "x=\"0\" y=\"0\"", {{"PlayerID", "0"}})),
         "Player object \"Player\" has no \"Texture\" property"},
        {group(object("Gun", "Spawner", "x=\"0\" y=\"0\"", {{"Mass", "heavy"}})),
         "Property \"Mass\" of object \"Gun\" is not a number: \"heavy\""},
        {group(object("Player", "Player", "x=\"0\" y=\"0\"", {{"PlayerID", "99999999999"}})),
         "Property \"PlayerID\" of object \"Player\" is out of range: \"99999999999\""},
        {group(object("Post", "Blocker", "x=\"0\" y=\"0\"", {{"TextureRectLeft", "left"}})),
         "Property \"TextureRectLeft\" of object \"Post\" is not a number: \"left\""},
        {group(player(0, "Players/absent.png")), "Couldn't load texture at: " + assets.root() + "Players/absent.png"},
        {group(player(0, "../outside.png")),
         "Texture of object \"Player\" is outside the assets folder: ../outside.png"},
        {group(player(0, assets.at("../outside.png").string())),
         "Texture of object \"Player\" is outside the assets folder"},
        {tileset("floor", 1, "absent.png"), "Couldn't load texture at: " + assets.root() + "Maps/absent.png"},
        {tileset("floor", 1, "../../outside.png"),
         "Image of tileset \"floor\" is outside the assets folder: ../../outside.png"},
        {floor + layer("Background", 10, 2, cells({{0, 1}})), "Map tile size must be positive, not 0, 0", 0},
        {floor + "<layer name=\"Background\" width=\"2\"", "Couldn't load map at: " + path + ": Malformed XML"},
        {layer("Background", 100000, 100000, "1"),
         "Couldn't load map at: " + path + ": Layer \"Background\" has 100000 x 100000 cells"},
    };
    for (const auto& testCase : cases)
    {
        // Errors are counted for each case, so the lines of the case before have to go first.
        log.clear();
        EXPECT_FALSE(load(testCase.body, testCase.tile)) << testCase.body;
        const auto errors = linesAt("ERROR");
        // Stops the test when the count is wrong, because the next check reads the first line.
        ASSERT_EQ(errors.size(), 1u) << testCase.body;
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(errors[0].rfind("[ERROR][AssetManager]" + testCase.error, 0), 0u) << errors[0];
    }
    EXPECT_TRUE(objects.getPlayers().empty());
}

TEST_F(LevelLoadingDisplay, FailureStopsLoadingAtOnce)
{
    // The second object has no PlayerID and fails the load. The spawner after it must not be
    // built, while the blocker before it is not taken back.
    EXPECT_FALSE(load(group(object("Wall", "Blocker", "x=\"0\" y=\"0\"") +
                            object("Player", "Player", "x=\"0\" y=\"0\"", {{"Texture", "Players/p.png"}}) +
                            object("Gun", "Spawner", "x=\"0\" y=\"0\""))));
    ASSERT_EQ(objects.getGameObjects().size(), 1u) << "what was built before the failure stays";
    EXPECT_EQ(objects.getGameObjects()[0]->getName(), "Blocker");
}

TEST_F(LevelLoadingDisplay, SpacedBigTilesSitOnTheirCellsBottomLeftMovedByBothOffsets)
{
    // Tiles of 64 x 48 from a margin of 3, 2 apart: an image of 200 x 100 holds three whole ones.
    assets.writePng("Maps/spaced.png", 200, 100);
    // Across, 3 + 3 * 64 + 2 * 2 = 199 pixels fit into 200; down, a second row would end at 3 + 48
    // + 2 + 48 = 101, past 100. That leaves one row of three tiles, gids 1 to 3.
    ASSERT_TRUE(load("<tileset firstgid=\"1\" name=\"spaced\" tilewidth=\"64\" tileheight=\"48\" margin=\"3\" "
                     "spacing=\"2\"><tileoffset x=\"5\" y=\"-3\"/><image source=\"spaced.png\"/></tileset>"
                     "<layer name=\"Background\" width=\"10\" height=\"2\" opacity=\"0.5\" tintcolor=\"#ff8040\" "
                     "offsetx=\"13\" offsety=\"-7\"><data encoding=\"csv\">" +
                     cells({{13, 3}, {14, 4}, {2, static_cast<int>(1 | tmxFlippedDiagonally)}}) + "</data></layer>"));
    const auto placed = layers().at(0)->getPlacements();
    ASSERT_EQ(placed.size(), 2u) << "gid 4 lies past the last whole tile";
    // Placements follow cell order, so the turned tile in cell 2 is first and cell 13 second.
    const TilePlacement& cut = placed[1];
    // Gid 3 is tile 2, and each tile starts 64 + 2 = 66 pixels after the one before, counted from
    // the margin: 3 + 132 = 135.
    EXPECT_EQ(cut.rect, sf::IntRect(3 + 2 * 66, 3, 64, 48));
    // Cell 13's bottom left is (96, 64); the tile's top left lies 48 above, then both offsets.
    EXPECT_EQ(cut.position, sf::Vector2f(96.f + 5.f + 13.f, 64.f - 48.f - 3.f - 7.f));
    // The tint gives the three colours, and the opacity of 0.5 gives the alpha: 127.5, rounded to
    // 128.
    EXPECT_EQ(cut.color, sf::Color(255, 128, 64, 128));
    // Turned a quarter about its centre, the tile keeps its bottom left on the cell's.
    const sf::FloatRect turned = spriteOf(placed[0]).getGlobalBounds();
    EXPECT_FLOAT_EQ(turned.left, 64.f + 5.f + 13.f);
    EXPECT_FLOAT_EQ(turned.top + turned.height, 32.f - 3.f - 7.f);
    // The quarter turn swaps the sides, so the tile of 64 x 48 is drawn 48 wide and 64 high.
    EXPECT_FLOAT_EQ(turned.width, 48.f);
}

TEST_F(LevelLoadingDisplay, TilesetWithoutAWholeTileDrawsNothingAndSaysWhy)
{
    // A margin of 50 is larger than the 40 pixel image, so the room left for tiles is negative and
    // has to count as none. The map still loads and its layer is built without placements.
    assets.writePng("Maps/small.png", 40, 40);
    ASSERT_TRUE(load("<tileset firstgid=\"1\" name=\"small\" tilewidth=\"32\" tileheight=\"32\" margin=\"50\">"
                     "<image source=\"small.png\"/></tileset>" +
                     layer("Background", 10, 2, cells({{0, 1}}))));
    EXPECT_TRUE(layers().at(0)->getPlacements().empty());
    EXPECT_EQ(linesAt("WARNING"),
              (std::vector<std::string>{"[WARNING][AssetManager]Tileset \"small\" has no whole tile of 32 x 32 in its "
                                        "image of 40 x 40 with margin 50 and spacing 0, so its tiles draw nothing; fix "
                                        "the tile size, margin or spacing in Tiled"}));
    EXPECT_TRUE(linesAt("ERROR").empty());
}

TEST_F(LevelLoadingDisplay, ImageCollectionTilesAreDrawnWholeAndAMissingImageRefusesTheMap)
{
    assets.writePng("Maps/tall.png", 16, 48);
    // The tileset is left open on purpose, so that the second map below can add another tile
    // before closing it. Ids may have gaps: gids 1, 2 and 3 mean tiles 0, 1 and 2, and tile 1 is
    // not there.
    const std::string collection = "<tileset firstgid=\"1\" name=\"pieces\" tilewidth=\"70\" tileheight=\"64\">"
                                   "<tile id=\"0\"><image source=\"tall.png\"/></tile>"
                                   "<tile id=\"2\"><image source=\"floor.png\"/></tile>";
    ASSERT_TRUE(load(collection + "</tileset>" + layer("Background", 10, 2, cells({{1, 1}, {2, 2}, {12, 3}}))));
    const auto placed = layers().at(0)->getPlacements();
    ASSERT_EQ(placed.size(), 2u) << "tile 1 has no image";
    EXPECT_EQ(placed[0].rect, sf::IntRect(0, 0, 16, 48));
    // A tile stands on the bottom of its cell and rises by its own image's height, not the
    // tileset's 64: cell 1 ends at y 32, so a picture 48 high starts at -16.
    EXPECT_EQ(placed[0].position, sf::Vector2f(32.f, 32.f - 48.f));
    EXPECT_EQ(placed[1].rect, sf::IntRect(0, 0, 64, 64));
    EXPECT_EQ(placed[1].position, sf::Vector2f(64.f, 64.f - 64.f));
    EXPECT_TRUE(linesAt("ERROR").empty());

    // A second level on the same assets folder, so that the layer built above does not count when
    // this one is checked for having none.
    LevelUnderTest other{assets.root()};
    log.clear();
    // No cell uses tile 5, yet its missing image must refuse the map: images are loaded for the
    // tileset and not when a cell first needs them.
    assets.writeText("Maps/lost.tmx", tmx(collection + "<tile id=\"5\"><image source=\"gone.png\"/></tile></tileset>" +
                                          layer("Background", 10, 2, cells({{1, 1}}))));
    EXPECT_FALSE(other.store.loadMap(assets.root() + "Maps/lost.tmx"));
    const auto errors = linesAt("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[ERROR][AssetManager]Couldn't load texture at: " + assets.root() + "Maps/gone.png");
    EXPECT_TRUE(other.layers().empty());
}

TEST_F(LevelLoadingDisplay, HiddenLayersDrawNothingAndImageLayersDrawTheirPicture)
{
    assets.writePng("Maps/sky.png", 100, 60);
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") +
                     "<layer name=\"Background\" width=\"10\" height=\"2\" visible=\"0\"><data encoding=\"csv\">" +
                     cells({{0, 1}}) +
                     "</data></layer><imagelayer name=\"Foreground\" offsetx=\"30\" offsety=\"-5\" opacity=\"0.4\" "
                     "tintcolor=\"#80ff8040\">"
                     "<image source=\"sky.png\"/></imagelayer>"));
    const auto built = layers();
    ASSERT_EQ(built.size(), 2u) << "a hidden layer is still built, empty";
    EXPECT_TRUE(built[0]->getPlacements().empty());
    ASSERT_EQ(built[1]->getPlacements().size(), 1u);
    const TilePlacement& picture = built[1]->getPlacements()[0];
    EXPECT_EQ(picture.rect, sf::IntRect(0, 0, 100, 60));
    // An image layer is placed by its offsets alone, with its top left there, and is not stood on
    // a cell's bottom as tiles are.
    EXPECT_EQ(picture.position, sf::Vector2f(30.f, -5.f));
    // The eight-digit tint puts alpha first, so 80 is an alpha of 128. Multiplied by the opacity
    // it is 128 * 0.4 = 51.2, stored as 51; the opacity alone would give 102.
    EXPECT_EQ(picture.color, sf::Color(255, 128, 64, 51)) << "a tint's alpha fades like opacity";
    EXPECT_EQ(built[1]->getOwner()->getName(), "Foreground");
}

TEST_F(LevelLoadingDisplay, RenderOrderDecidesWhichBigTileLiesOnTop)
{
    // Written out here because tmx() sets no render order. "left-up" goes through the rows from
    // the bottom and through each row from the right, so cell 19 comes first and cell 0 last, and
    // a later tile covers an earlier one where they overlap.
    assets.writeText("Maps/up.tmx", "<map width=\"10\" height=\"2\" tilewidth=\"32\" tileheight=\"32\" "
                                    "renderorder=\"left-up\">" +
                                        tileset("floor", 1, "floor.png") +
                                        layer("Background", 10, 2, cells({{0, 1}, {1, 2}, {19, 3}})) + "</map>");
    ASSERT_TRUE(store.loadMap(assets.root() + "Maps/up.tmx"));
    const auto placed = layers().at(0)->getPlacements();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].position, sf::Vector2f(288.f, 32.f)) << "the bottom row first, from the right";
    EXPECT_EQ(placed[1].position, sf::Vector2f(32.f, 0.f));
    EXPECT_EQ(placed[2].position, sf::Vector2f(0.f, 0.f));
}

TEST_F(LevelLoadingDisplay, AnimatedTilesPlayTheirFramesWithTheTimeUpdatesGive)
{
    // Frame durations are in milliseconds while updates are in seconds. Tile 0 shows for 0.1 s and
    // tile 3 for 0.3 s, so the animation repeats after 0.4 s.
    ASSERT_TRUE(load("<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"32\" tileheight=\"32\">"
                     "<image source=\"floor.png\"/><tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/>"
                     "<frame tileid=\"3\" duration=\"300\"/></animation></tile></tileset>" +
                     layer("Background", 10, 2, cells({{0, 1}, {1, 2}}))));
    const auto layer = layers().at(0);
    ASSERT_TRUE(layer->isAnimated());
    const auto& updated = arena.update.getGameObjects();
    EXPECT_NE(std::find(updated.begin(), updated.end(), layer->getOwner()), updated.end())
        << "the layer gets updates, so it pauses when they stop";
    // Reads the placement anew at each call, since the cut changes as the animation plays.
    const auto rectNow = [&] { return layer->getPlacements().at(0).rect; };
    EXPECT_EQ(rectNow(), sf::IntRect(0, 0, 32, 32));
    struct Step
    {
        float seconds;
        sf::IntRect shown;
    };
    // The times add up to 0.05, 0.11, 0.39, 0.41, 0.81 and 0.91 s. Taken modulo 0.4 the last three
    // are 0.01, 0.01 and 0.11, so the steps cover a change of frame, the wrap to the start with
    // the remainder kept, and an update as long as the whole cycle.
    const Step steps[] = {{0.05f, {0, 0, 32, 32}}, {0.06f, {32, 32, 32, 32}}, {0.28f, {32, 32, 32, 32}},
                          {0.02f, {0, 0, 32, 32}}, {0.4f, {0, 0, 32, 32}},    {0.1f, {32, 32, 32, 32}}};
    for (const auto& step : steps)
    {
        layer->update(step.seconds);
        EXPECT_EQ(rectNow(), step.shown) << step.seconds;
    }
    EXPECT_EQ(layer->getPlacements().at(1).rect, sf::IntRect(32, 0, 32, 32)) << "a tile without frames stays";
    // The animation is 0.11 s into its cycle and shows the second frame, so the first frame can
    // only come back through the reset.
    layer->reset();
    EXPECT_EQ(rectNow(), sf::IntRect(0, 0, 32, 32));
}

TEST_F(LevelLoadingDisplay, TileObjectsAreDrawnOverTheirRectangleFromTheTopDown)
{
    // The flip flag is part of the gid itself, so the reader has to take it off before it looks
    // for the tile: what remains is gid 2, tile 1.
    const std::string flippedTile = std::to_string(2u | tmxFlippedHorizontally);
    ASSERT_TRUE(load(tileset("floor", 1, "floor.png") +
                     "<objectgroup name=\"Props\">"
                     "<object id=\"1\" gid=\"" +
                     flippedTile +
                     "\" x=\"100\" y=\"80\" width=\"64\" height=\"32\"/>"
                     "<object id=\"2\" gid=\"1\" x=\"10\" y=\"40\" rotation=\"90\"/>" +
                     player(0, "Players/p.png", "gid=\"1\" x=\"0\" y=\"0\"") +
                     "</objectgroup><group name=\"off\" visible=\"0\"><objectgroup name=\"Hidden\">"
                     "<object id=\"4\" gid=\"1\" x=\"0\" y=\"0\"/></objectgroup></group>"));
    // Only "Props" makes a layer. The hidden object group is not marked itself; it takes its
    // visibility from the group around it.
    const auto built = layers();
    ASSERT_EQ(built.size(), 1u) << "a hidden group's tile objects draw nothing";
    const auto tiles = tilesOf(*built[0]);
    ASSERT_EQ(tiles.size(), 2u) << "a player's tile is its own picture";
    // The higher object first; turned a quarter clockwise about its bottom left, it hangs below it.
    const sf::FloatRect turned = tiles[0]->getGlobalBounds();
    EXPECT_FLOAT_EQ(turned.left, 10.f);
    EXPECT_FLOAT_EQ(turned.top, 40.f);
    EXPECT_FLOAT_EQ(turned.width, 32.f);
    const sf::FloatRect stretched = tiles[1]->getGlobalBounds();
    // A tile object's y is its bottom edge, so y 80 with a height of 32 puts the top at 48.
    EXPECT_EQ(stretched, sf::FloatRect(100.f, 48.f, 64.f, 32.f));
    // The tile of 32 x 32 is stretched to 64 x 32, a scale of 2 across and 1 down; the minus sign
    // is the mirroring.
    EXPECT_EQ(tiles[1]->getScale(), sf::Vector2f(-2.f, 1.f)) << "mirrored within its rectangle";
    EXPECT_EQ(tiles[1]->getTextureRect(), sf::IntRect(32, 0, 32, 32));
}
