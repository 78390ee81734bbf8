/*
 * Pins the arithmetic that turns map data into tiles on screen: where a cell lies, which part of
 * an image it shows, which tileset a gid belongs to and how layers are stacked. The functions are
 * called directly with small values, so no map has to be loaded. Input without a valid answer has
 * to give an empty optional rather than a made-up rectangle or index.
 */
#include "gameplay/LevelRules.hpp"
#include "objects/ObjectType.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

TEST(LevelRules, TileArithmeticOfTheWorkedExample)
{
    // Tiles of 32 x 32, an image 64 pixels wide (2 columns), a layer 10 tiles wide:
    // cell 13 with gid 4 of a tileset starting at 1.
    const sf::Vector2i tileSize(32, 32);
    // 13 % 10 = 3 columns and 13 / 10 = 1 row, times 32 gives (96, 32).
    EXPECT_EQ(tilePosition(13, 10, tileSize), sf::Vector2f(96.f, 32.f));
    // Gid 4 less the first gid 1 is tile 3. With 64 / 32 = 2 columns it sits in column 1, row 1,
    // so at (32, 32).
    EXPECT_EQ(tileTextureRect(4 - 1, 64, tileSize), sf::IntRect(32, 32, 32, 32));
    EXPECT_EQ(tileTextureRect(0, 64, tileSize), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(tilePosition(0, 10, tileSize), sf::Vector2f(0.f, 0.f));
}

TEST(LevelRules, TileWithoutAPlaceInItsImageIsSkipped)
{
    const sf::Vector2i tileSize(32, 32);
    EXPECT_FALSE(tileTextureRect(0, 31, tileSize)) << "an image narrower than one tile has no column";
    EXPECT_FALSE(tileTextureRect(0, 0, tileSize));
    // One column puts tile 2^32 in row 2^32, whose top edge at 2^37 does not fit a 32 bit int.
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
    // 64 is the last gid below the second tileset's 65. 500 still goes to the second, as no upper
    // end is checked.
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
    // A background is drawn at its index; a foreground adds index, object groups and backgrounds,
    // as in 2 + 2 + 2 = 6. Other names get only the Level flag and draw layer 0, and the match is
    // case sensitive.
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

TEST(LevelRules, TileGridsAreCutAsFarAsAWholeTileFits)
{
    struct Case
    {
        sf::Vector2u image;
        sf::Vector2i tile;
        std::int32_t margin;
        std::int32_t spacing;
        std::int32_t columns;
        std::int32_t rows;
    };
    // The last tile needs no spacing after it, so columns are (width - margin + spacing) / (tile +
    // spacing). For 239 pixels that is (239 - 3 + 2) / 34 = 7 exactly; for 200 it is 199 / 66 = 3.
    const Case cases[] = {
        {{64, 64}, {32, 32}, 0, 0, 2, 2},
        {{63, 64}, {32, 32}, 0, 0, 1, 2},
        {{3 + 7 * 34 - 2 + 3, 40}, {32, 32}, 3, 2, 7, 1}, // the editor's own sheet: margin on both sides
        {{3 + 7 * 34 - 2, 40}, {32, 32}, 3, 2, 7, 1},     // a margin on the left only still fits seven
        {{200, 100}, {64, 48}, 3, 2, 3, 1},
        {{40, 40}, {32, 32}, 50, 0, 0, 0}, // a margin beyond the image
        {{0, 0}, {32, 32}, 0, 0, 0, 0},
    };
    for (const auto& testCase : cases)
    {
        const TileGrid grid = tileGridOf(testCase.image, testCase.tile, testCase.margin, testCase.spacing);
        EXPECT_EQ(grid.columns, testCase.columns) << testCase.image.x << " x " << testCase.image.y;
        EXPECT_EQ(grid.rows, testCase.rows) << testCase.image.x << " x " << testCase.image.y;
    }

    const TileGrid grid = tileGridOf({200, 100}, {64, 48}, 3, 2);
    EXPECT_EQ(tileRect(0, grid), sf::IntRect(3, 3, 64, 48));
    // One step is tile plus spacing, 64 + 2 = 66, so tile 2 starts at 3 + 132 = 135.
    EXPECT_EQ(tileRect(2, grid), sf::IntRect(3 + 2 * 66, 3, 64, 48));
    EXPECT_FALSE(tileRect(3, grid)) << "past the last whole tile";
    EXPECT_FALSE(tileRect(-1, grid));
    // A grid without columns has no tile at all, not even index 0.
    EXPECT_FALSE(tileRect(0, tileGridOf({40, 40}, {32, 32}, 50, 0)));
}
