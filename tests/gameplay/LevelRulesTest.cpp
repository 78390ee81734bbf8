#include "gameplay/LevelRules.hpp"
#include "objects/ObjectType.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

TEST(LevelRules, TileArithmeticOfTheWorkedExample)
{
    // Tiles of 32 x 32, an image 64 pixels wide (2 columns), a layer 10 tiles wide:
    // cell 13 with gid 4 of a tileset starting at 1.
    const sf::Vector2i tileSize(32, 32);
    EXPECT_EQ(tilePosition(13, 10, tileSize), sf::Vector2f(96.f, 32.f));
    EXPECT_EQ(tileTextureRect(4 - 1, 64, tileSize), sf::IntRect(32, 32, 32, 32));
    EXPECT_EQ(tileTextureRect(0, 64, tileSize), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(tilePosition(0, 10, tileSize), sf::Vector2f(0.f, 0.f));
}

TEST(LevelRules, TileWithoutAPlaceInItsImageIsSkipped)
{
    const sf::Vector2i tileSize(32, 32);
    EXPECT_FALSE(tileTextureRect(0, 31, tileSize)) << "an image narrower than one tile has no column";
    EXPECT_FALSE(tileTextureRect(0, 0, tileSize));
    EXPECT_FALSE(tileTextureRect(std::int64_t(1) << 32, 32, tileSize)) << "a rectangle beyond the integer range";
}

TEST(LevelRules, GidTakesTheLastTilesetStartingAtOrBelowIt)
{
    std::vector<TmxTileset> tilesets(2);
    tilesets[0].firstGid = 1;
    tilesets[1].firstGid = 65;
    struct Case
    {
        std::int32_t gid;
        std::optional<std::size_t> tileset;
    };
    const Case cases[] = {{1, 0}, {64, 0}, {65, 1}, {500, 1}, {0, std::nullopt}, {-7, std::nullopt}};
    for (const auto& testCase : cases)
        EXPECT_EQ(findTileset(tilesets, testCase.gid), testCase.tileset) << testCase.gid;

    // The scan stops at the first tileset that starts above the gid, even if a later one does not.
    tilesets[1].firstGid = 1;
    tilesets[0].firstGid = 10;
    EXPECT_EQ(findTileset(tilesets, 5), std::nullopt);
    EXPECT_EQ(findTileset({}, 5), std::nullopt);
}

TEST(LevelRules, LayerNamesGiveFlagsAndDrawOrder)
{
    struct Case
    {
        std::string name;
        std::size_t index;
        std::size_t objectGroups;
        std::size_t backgrounds;
        std::uint32_t type;
        std::int32_t drawLayer;
    };
    const Case cases[] = {
        // [Background, Foreground] and one object group: 0, players on 1, then 1 + 1 + 1.
        {"Background", 0, 1, 1, Background | Level, 0},
        {"Foreground", 1, 1, 1, Foreground | Level, 3},
        {"Background", 1, 2, 2, Background | Level, 1},
        {"Foreground", 2, 2, 2, Foreground | Level, 6},
        {"Decoration", 1, 1, 1, Level, 0},
        {"background", 0, 1, 1, Level, 0},
    };
    for (const auto& testCase : cases)
    {
        const auto placement = placeLayer(testCase.name, testCase.index, testCase.objectGroups, testCase.backgrounds);
        EXPECT_EQ(placement.type, testCase.type) << testCase.name << " " << testCase.index;
        EXPECT_EQ(placement.drawLayer, testCase.drawLayer) << testCase.name << " " << testCase.index;
    }
}
