#include "objects/ObjectType.hpp"
#include "resources/LevelRules.hpp"
#include "resources/NumberText.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

TEST(NumberText, IntegersReadTheirPrefixWithinThirtyTwoBits)
{
    struct Case
    {
        const char* text;
        NumberText result;
        std::int32_t value;
    };
    const Case cases[] = {
        {"12", NumberText::Read, 12},
        {" \t-3", NumberText::Read, -3},
        {"+5", NumberText::Read, 5},
        {"12.7", NumberText::Read, 12},
        {"7px", NumberText::Read, 7},
        {"2147483647", NumberText::Read, 2147483647},
        {"-2147483648", NumberText::Read, -2147483647 - 1},
        {"", NumberText::NoNumber, 0},
        {"abc", NumberText::NoNumber, 0},
        {"-", NumberText::NoNumber, 0},
        {"- 1", NumberText::NoNumber, 0},
        {"2147483648", NumberText::OutOfRange, 0},
        {"-2147483649", NumberText::OutOfRange, 0},
        {"99999999999999999999999", NumberText::OutOfRange, 0},
    };
    for (const auto& testCase : cases)
    {
        std::int32_t value = 0;
        EXPECT_EQ(readInteger(testCase.text, value), testCase.result) << testCase.text;
        EXPECT_EQ(value, testCase.value) << testCase.text;
    }
}

TEST(NumberText, FloatsReadTheirPrefixLikeStof)
{
    struct Case
    {
        const char* text;
        NumberText result;
        float value;
    };
    const Case cases[] = {
        {"1.5", NumberText::Read, 1.5f},   {" -2e3", NumberText::Read, -2000.f}, {"3abc", NumberText::Read, 3.f},
        {".25", NumberText::Read, 0.25f},  {"abc", NumberText::NoNumber, 0.f},   {"", NumberText::NoNumber, 0.f},
        {"1e40", NumberText::OutOfRange, 0.f},
    };
    for (const auto& testCase : cases)
    {
        float value = 0.f;
        EXPECT_EQ(readFloat(testCase.text, value), testCase.result) << testCase.text;
        EXPECT_FLOAT_EQ(value, testCase.value) << testCase.text;
    }
}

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

TEST(LevelRules, PathsFromTheMapMustStayInsideTheAssetFolder)
{
    struct Case
    {
        std::string folder;
        std::string path;
        bool inside;
    };
    const Case cases[] = {
        {"Maps", "floor.png", true},
        {"Maps", "../Tiles/floor.png", true},
        {"Maps", "./sub/../floor.png", true},
        {"Maps", "../../floor.png", false},
        {"Maps", "../Tiles/../../floor.png", false},
        {"Maps", "/etc/passwd", false},
        {"", "Players/p1.png", true},
        {"", "Players/../p1.png", true},
        {"", "../p1.png", false},
        {"", "Players/../../p1.png", false},
        {"", "/tmp/p1.png", false},
        {"", "..", false},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(staysInsideRoot(testCase.folder, testCase.path), testCase.inside)
            << testCase.folder << " + " << testCase.path;
}
