// The reader's tileset and layer features beyond plain grids: margins and offsets, colour keys,
// images per tile and animations, layer looks composed through groups, image layers, infinite
// maps' chunks, and the values it refuses.
#include "resources/ParsedTmx.hpp"
#include "resources/TileEncoding.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A 4 x 2 map of 16-pixel cells. The attributes are pasted straight after a closing quote, so they
// must begin with a space.
std::string mapWith(const std::string& body, const std::string& attributes = "")
{
    return "<map width=\"4\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"" + attributes + ">" + body + "</map>";
}

// The default data fills the 4 x 2 cells exactly; the attributes need a leading space here too.
std::string csvLayer(const std::string& attributes, const std::string& data = "1,2,3,4,5,6,7,8")
{
    return "<layer name=\"Background\" width=\"4\" height=\"2\"" + attributes + "><data encoding=\"csv\">" + data +
           "</data></layer>";
}

std::string chunk(int x, int y, int width, int height, const std::string& data)
{
    return "<chunk x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\">" + data + "</chunk>";
}

// The 4 x 2 size written here does not decide the result on an infinite map, where the chunks'
// extent does. An empty encoding leaves the attribute out, and the chunk text is then still read
// as comma-separated numbers.
std::string chunkedLayer(const std::string& name, const std::string& encoding, const std::string& chunks)
{
    return "<layer name=\"" + name + "\" width=\"4\" height=\"2\"><data" + encoding + ">" + chunks + "</data></layer>";
}

const std::string infinite = " infinite=\"1\"";
} // namespace

TEST(TmxFeatures, TilesetsKeepTheirCutOffsetKeyTilesAndAnimations)
{
    // The first tileset cuts its tiles from one sheet, with margin, spacing, offset and colour
    // key. The second has an image per tile and no sheet. Both kinds must load from the same map.
    const auto parsed = parseText(
        mapWith("<tileset firstgid=\"1\" name=\"spaced\" tilewidth=\"64\" tileheight=\"48\" margin=\"3\" spacing=\"2\">"
                "<tileoffset x=\"5\" y=\"-3\"/><image source=\"s.png\" trans=\"FF00ff\"/>"
                "<tile id=\"4\"><animation><frame tileid=\"4\" duration=\"100\"/><frame tileid=\"7\" duration=\"250\"/>"
                "</animation></tile></tileset>"
                "<tileset firstgid=\"20\" name=\"pieces\" tilewidth=\"70\" tileheight=\"64\">"
                "<tile id=\"0\"><image source=\"a.png\" width=\"16\" height=\"48\"/></tile>"
                "<tile id=\"3\"><image source=\"b.png\"/></tile></tileset>"));
    ASSERT_TRUE(parsed.map) << parsed.error;
    const TmxTileset& spaced = parsed.map->tilesets.at(0);
    EXPECT_EQ(spaced.margin, 3);
    EXPECT_EQ(spaced.spacing, 2);
    EXPECT_EQ(spaced.offsetX, 5);
    EXPECT_EQ(spaced.offsetY, -3);
    EXPECT_TRUE(spaced.hasTransparentColor);
    // The key is read without regard to letter case and without a leading #, and it carries no
    // alpha byte.
    EXPECT_EQ(spaced.transparentColor, 0xff00ffu);
    ASSERT_EQ(spaced.tiles.size(), 1u);
    // Only tiles that have an element of their own are listed, so the position in the list is not
    // the tile id: entry 0 is tile 4 here.
    EXPECT_EQ(spaced.tiles[0].id, 4);
    ASSERT_EQ(spaced.tiles[0].animation.size(), 2u);
    EXPECT_EQ(spaced.tiles[0].animation[1].tileId, 7);
    EXPECT_EQ(spaced.tiles[0].animation[1].durationMs, 250);

    const TmxTileset& pieces = parsed.map->tilesets.at(1);
    EXPECT_TRUE(pieces.imageSource.empty()) << "a collection of images has no sheet";
    EXPECT_FALSE(pieces.hasTransparentColor);
    ASSERT_EQ(pieces.tiles.size(), 2u);
    // Ids may have gaps, so entry 1 is tile 3. Look tiles up by id, not by index.
    EXPECT_EQ(pieces.tiles[1].id, 3);
    EXPECT_EQ(pieces.tiles[1].imageSource, "b.png");
}

TEST(TmxFeatures, GroupsComposeIntoTheLayersTheyHoldInDocumentOrder)
{
    // Nesting under test: "outer" holds "inner", an image layer, the hidden group "off" and the
    // object group "Props". The first layer and "Objects" stand outside every group, so they show
    // the values without composition.
    const auto parsed = parseText(
        mapWith(csvLayer(" opacity=\"0.5\" tintcolor=\"#ff8040\" offsetx=\"13\" offsety=\"-7.5\"") +
                "<objectgroup name=\"Objects\"/>"
                "<group name=\"outer\" opacity=\"0.5\" offsetx=\"10\" tintcolor=\"#80ffffff\">"
                "<group name=\"inner\" opacity=\"0.5\" offsety=\"4\" tintcolor=\"#ff808080\" visible=\"1\">" +
                csvLayer(" offsetx=\"1\"") +
                "</group><imagelayer name=\"Foreground\" offsetx=\"2\"><image source=\"sky.png\" trans=\"00ff00\"/>"
                "</imagelayer><group name=\"off\" visible=\"0\">" +
                csvLayer(" visible=\"1\"") +
                "<objectgroup name=\"Hidden\"/></group>"
                "<objectgroup name=\"Props\" offsety=\"6\" opacity=\"0.5\"/></group>"));
    ASSERT_TRUE(parsed.map) << parsed.error;
    const auto& layers = parsed.map->layers;
    // Groups leave no entry of their own. Tile layers and image layers share one list in document
    // order, while object groups go to a second list.
    ASSERT_EQ(layers.size(), 4u);
    ASSERT_EQ(parsed.map->objectGroups.size(), 3u);
    const TmxObjectGroup& hidden = parsed.map->objectGroups[1];
    const TmxObjectGroup& props = parsed.map->objectGroups[2];
    // "Hidden" has no visible attribute; it is hidden only through the group "off" around it.
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(props.visible);
    // 0.5 from "outer" times its own 0.5. Offsets add up instead: 10 + 0 across and 0 + 6 down.
    EXPECT_FLOAT_EQ(props.opacity, 0.25f) << "object groups compose like layers";
    EXPECT_FLOAT_EQ(props.offsetX, 10.f);
    EXPECT_FLOAT_EQ(props.offsetY, 6.f);
    // Tints are stored as AARRGGBB. "Props" has none of its own, which acts as opaque white and
    // leaves the tint of "outer" unchanged.
    EXPECT_EQ(props.tint, 0x80ffffffu);

    EXPECT_FLOAT_EQ(layers[0].opacity, 0.5f);
    EXPECT_EQ(layers[0].tint, 0xffff8040u) << "RRGGBB is opaque";
    EXPECT_FLOAT_EQ(layers[0].offsetX, 13.f);
    EXPECT_FLOAT_EQ(layers[0].offsetY, -7.5f);

    // Two enclosing groups at 0.5 each and the layer's own default of 1 give 0.25. The tint's
    // alpha stays separate and is not folded into this value.
    EXPECT_FLOAT_EQ(layers[1].opacity, 0.25f);
    // Alpha is 80 * ff / ff = 80, and each colour channel is ff * 80 / ff = 80, all in
    // hexadecimal.
    EXPECT_EQ(layers[1].tint, 0x80808080u) << "tints multiply channel by channel";
    // 10 from "outer" plus the layer's own 1; the 4 below comes from "inner" alone.
    EXPECT_FLOAT_EQ(layers[1].offsetX, 11.f);
    EXPECT_FLOAT_EQ(layers[1].offsetY, 4.f);
    EXPECT_EQ(layers[1].data.size(), 8u);

    EXPECT_TRUE(layers[2].isImageLayer);
    EXPECT_EQ(layers[2].name, "Foreground");
    EXPECT_EQ(layers[2].imageSource, "sky.png");
    EXPECT_EQ(layers[2].transparentColor, 0x00ff00u);
    // 10 from "outer" plus its own 2. It stands after "inner" has closed, so that group's offset
    // and opacity must no longer apply.
    EXPECT_FLOAT_EQ(layers[2].offsetX, 12.f);
    EXPECT_FLOAT_EQ(layers[2].opacity, 0.5f);

    // The layer says visible="1" itself, yet that cannot override the hidden group around it.
    EXPECT_FALSE(layers[3].visible) << "a hidden group hides what it holds";
    EXPECT_TRUE(layers[0].visible && layers[1].visible && layers[2].visible);
}

TEST(TmxFeatures, RenderOrderIsRead)
{
    struct Case
    {
        const char* order;
        bool rightToLeft;
        bool bottomToTop;
    };
    // The first word sets the horizontal direction and the second the vertical one, each with its
    // own flag. "right-down" is the order in which both flags are false.
    const Case cases[] = {
        {"right-down", false, false}, {"right-up", false, true}, {"left-down", true, false}, {"left-up", true, true}};
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(mapWith("", std::string(" renderorder=\"") + testCase.order + "\""));
        ASSERT_TRUE(parsed.map) << parsed.error;
        EXPECT_EQ(parsed.map->rightToLeft, testCase.rightToLeft) << testCase.order;
        EXPECT_EQ(parsed.map->bottomToTop, testCase.bottomToTop) << testCase.order;
    }
}

TEST(TmxFeatures, InfiniteMapsBecomeTheRectangleTheirChunksCover)
{
    // Two layers in different encodings; the second reaches further left and down. Objects and
    // image layers move with the rectangle's top left to the origin.
    const auto parsed = parseText(mapWith(
        chunkedLayer("Background", " encoding=\"csv\"", chunk(-2, -1, 2, 1, "1,2") + chunk(0, 0, 2, 2, "3,4,5,6")) +
            chunkedLayer("Foreground", " encoding=\"base64\" compression=\"zlib\"",
                         chunk(-3, 1, 1, 1, base64(compressed(littleEndian({9}), TileCompression::Zlib)))) +
            "<imagelayer name=\"Foreground\" offsetx=\"1\"><image source=\"sky.png\"/></imagelayer>"
            "<objectgroup name=\"Objects\"><object name=\"Wall\" type=\"Blocker\" x=\"0\" y=\"0\"/>"
            "</objectgroup>",
        infinite));
    ASSERT_TRUE(parsed.map) << parsed.error;
    const TmxMap& map = *parsed.map;
    // The declared 4 x 2 is replaced by the union of both layers' chunks: -3 to 1 is five columns
    // and -1 to 1 is three rows.
    EXPECT_EQ(map.width, 5);
    EXPECT_EQ(map.height, 3);
    // Columns -3..1, rows -1..1.
    EXPECT_EQ(map.layers.at(0).data, (std::vector<std::uint32_t>{0, 1, 2, 0, 0, //
                                                                 0, 0, 0, 3, 4, //
                                                                 0, 0, 0, 5, 6}));
    // The chunk at -3,1 lands in column 0 of row 2, which is index 2 * 5 + 0 = 10. Each chunk
    // holds its own complete encoded and compressed stream.
    EXPECT_EQ(map.layers.at(1).data, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, //
                                                                 0, 0, 0, 0, 0, //
                                                                 9, 0, 0, 0, 0}));
    // Each layer gets the size of the whole map, not just the size of its own chunks.
    EXPECT_EQ(map.layers.at(0).width, 5);
    // The shift is in pixels here: three columns of 16 on top of the layer's own offset of 1, and
    // one row of 16 below.
    EXPECT_FLOAT_EQ(map.layers.at(2).offsetX, 1.f + 3 * 16);
    EXPECT_FLOAT_EQ(map.layers.at(2).offsetY, 16.f);
    const TmxObject& wall = map.objectGroups.at(0).objects.at(0);
    // Without this shift the object would stay at the old origin while the tiles around it moved.
    EXPECT_EQ(wall.x, 3 * 16);
    EXPECT_EQ(wall.y, 16);
}

TEST(TmxFeatures, OverlappingChunksAreWrittenInFileOrder)
{
    // As the editor reads them: the later chunk's cells win, its empty ones included.
    const auto parsed = parseText(
        mapWith(chunkedLayer("Background", "", chunk(0, 0, 2, 1, "1,2") + chunk(1, 0, 2, 1, "0,4")), infinite));
    ASSERT_TRUE(parsed.map) << parsed.error;
    // Column 1 is first 2, then the later chunk's 0. The chunks reach from column 0 to column 2,
    // which makes the map three cells wide.
    EXPECT_EQ(parsed.map->layers.at(0).data, (std::vector<std::uint32_t>{1, 0, 4}));
}

TEST(TmxFeatures, BadValuesAreRefusedWithTheirFix)
{
    const std::string image = "<image source=\"s.png\"/>";
    struct Case
    {
        std::string document;
        std::string error;
    };
    // Besides the wording, the cases fix which element a message names: "flat" is the second
    // tileset, after one that passes. Missing values take part too, so a margin of -1 without a
    // spacing is reported as "-1, 0". "nan" counts as no number. In the far-apart case, columns
    // -1000 to 1000 make 2001 and rows 0 to 1000 make 1001, about two million cells. The lowest
    // chunk position is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {mapWith("", " orientation=\"isometric\""), "The map's orientation is \"isometric\", which the game does not "
                                                    "draw; make the arena an orthogonal map"},
        {mapWith("", " orientation=\"staggered\""), "The map's orientation is \"staggered\""},
        {mapWith("", " orientation=\"hexagonal\""), "The map's orientation is \"hexagonal\""},
        {mapWith("", " renderorder=\"down-right\""), "The map's render order \"down-right\" is none of"},
        {mapWith("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\">" + image +
                 "</tileset><tileset firstgid=\"5\" name=\"flat\" tilewidth=\"16\" tileheight=\"0\">" + image +
                 "</tileset>"),
         "Tileset \"flat\" has a tile size of 16 x 0; give its tiles a positive size in Tiled"},
        {mapWith("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\" margin=\"-1\">" + image +
                 "</tileset>"),
         "Tileset \"a\" has a negative margin or spacing: -1, 0"},
        {mapWith("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\" tilerendersize=\"grid\">" +
                 image + "</tileset>"),
         "Tileset \"a\" draws its tiles at the grid's size"},
        {mapWith("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\">"
                 "<image source=\"s.png\" trans=\"pink\"/></tileset>"),
         "Attribute \"trans\" of image is not a colour like ff00ff: pink"},
        {mapWith("<tileset firstgid=\"1\" name=\"a\" tilewidth=\"16\" tileheight=\"16\"><tile id=\"0\"><animation>"
                 "<frame tileid=\"0\" duration=\"-5\"/></animation></tile>" +
                 image + "</tileset>"),
         "A frame of tile 0 in tileset \"a\" has a negative tile id or duration"},
        {mapWith("<tileset firstgid=\"-2147483648\" name=\"low\" tilewidth=\"16\" tileheight=\"16\">" + image +
                 "</tileset>"),
         "A tileset's first tile id is -2147483648; it must be 1 or more"},
        {mapWith("<tileset firstgid=\"1\" name=\"none\" tilewidth=\"16\" tileheight=\"16\"/>"),
         "Element tileset \"none\" has no \"image\" element"},
        {mapWith(csvLayer(" tintcolor=\"#12345\"")),
         "Attribute \"tintcolor\" of layer \"Background\" is not a colour like #ff8040: #12345"},
        {mapWith(csvLayer(" opacity=\"half\"")), "Attribute \"opacity\" of layer \"Background\" is not a number: half"},
        {mapWith("<group name=\"g\" offsetx=\"nan\"/>"), "Attribute \"offsetx\" of group \"g\" is not a number: nan"},
        {mapWith("<imagelayer name=\"Sky\" repeatx=\"1\"><image source=\"sky.png\"/></imagelayer>"),
         "Image layer \"Sky\" repeats its image, which the game does not draw"},
        {mapWith(chunkedLayer("Background", "", chunk(0, 0, 1, 1, "1"))),
         "Layer \"Background\" has chunks, but the map is not infinite"},
        {mapWith(chunkedLayer("Background", "", chunk(-1000, 0, 1, 1, "1") + chunk(1000, 1000, 1, 1, "1")), infinite),
         "Layer \"Background\"'s chunks lie so far apart that the map would cover 2001 x 1001 cells, more than the "
         "262142 a map may hold; move them together"},
        // Sides of 2^32 cells each: their product wraps to 0 in 64 bits.
        {mapWith(chunkedLayer("Background", "",
                              chunk(-2147483647 - 1, -2147483647 - 1, 1, 1, "1") +
                                  chunk(2147483647, 2147483647, 1, 1, "1")),
                 infinite),
         "Layer \"Background\"'s chunks lie so far apart that the map would cover 4294967296 x 4294967296 cells"},
    };
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(testCase.document);
        // A refused document must give no map at all, not a partly filled one.
        EXPECT_FALSE(parsed.map) << testCase.document;
        // Compares only the start of the message, since several cases list just its opening words.
        EXPECT_EQ(parsed.error.rfind(testCase.error, 0), 0u)
            << testCase.document << "\n  gave: " << parsed.error << "\n  expected: " << testCase.error;
    }
}
