// Reading maps as the Tiled editor saves them: every tile layer format, external tilesets,
// "class" for the object's kind, and the features the game refuses with advice for the author.
#include "resources/TileEncoding.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The map is null when the text was refused, and the error then says why.
struct Parsed
{
    std::unique_ptr<TmxMap> map;
    std::string error;
};

// Takes its own copy because the reader wants a writable, null-terminated buffer. The pushed zero
// makes the terminator part of the string's content. The buffer is gone once this returns, so
// whatever the tests read from the map later must be held by the map itself.
Parsed parse(std::string text)
{
    text.push_back('\0');
    Parsed result;
    result.map = parseTmx(text.data(), result.error);
    return result;
}

// A 3 x 2 map with the XML declaration at its head. Extra attributes need a leading space, as they
// follow a closing quote.
std::string mapWith(const std::string& body, const std::string& attributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" "
           "height=\"2\" tilewidth=\"32\" tileheight=\"32\"" +
           attributes + ">\n" + body + "</map>\n";
}

// The default size matches the 3 x 2 map. A test can pass another size to make the layer claim
// more cells than its data holds.
std::string layerWith(const std::string& dataAttributes, const std::string& data, int width = 3, int height = 2)
{
    return "<layer id=\"1\" name=\"Background\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">\n  <data" + dataAttributes + ">" + data + "</data>\n </layer>\n";
}

std::string xmlTiles(const std::vector<std::uint32_t>& gids)
{
    std::string text;
    // An empty cell is written as a tile without a gid attribute, which must read back as 0.
    for (const std::uint32_t gid : gids)
        text += gid ? "\n   <tile gid=\"" + std::to_string(gid) + "\"/>" : std::string("\n   <tile/>");
    return text + "\n  ";
}

std::string base64Layer(const std::vector<std::uint32_t>& gids, TileCompression compression)
{
    std::string attributes = " encoding=\"base64\"";
    // Uncompressed data has no compression attribute at all, rather than one that says "none".
    if (compression != TileCompression::None)
        attributes += std::string(" compression=\"") + nameOf(compression) + "\"";
    return layerWith(attributes, "\n   " + base64(compressed(littleEndian(gids), compression)) + "\n  ");
}

std::string groupWith(const std::string& objects)
{
    return "<objectgroup id=\"2\" name=\"Objects\">" + objects + "</objectgroup>\n";
}

// Flags in the top bits of some cells, an empty cell, and a gid above 255 so every byte counts.
const std::vector<std::uint32_t> sampleGids = {1, 0x80000002u, 0, 0x60000003u, 300, 0xe0000001u};
} // namespace

TEST(TmxFormats, EveryLayerFormatOfTheEditorReadsTheSameGids)
{
    // The CSV text spells out sampleGids in decimal: 2147483650 is 0x80000002, 1610612739 is
    // 0x60000003 and 3758096385 is 0xe0000001. If one list changes, the other must follow.
    std::vector<std::pair<std::string, std::string>> layers = {
        {"csv", layerWith(" encoding=\"csv\"", "\n1,2147483650,0,\n1610612739,300,3758096385\n")},
        {"xml", layerWith("", xmlTiles(sampleGids))},
    };
    for (const TileCompression compression : everyCompression)
        layers.emplace_back(std::string("base64 ") + nameOf(compression), base64Layer(sampleGids, compression));
    for (const auto& [format, layer] : layers)
    {
        const auto parsed = parse(mapWith(layer));
        ASSERT_TRUE(parsed.map) << format << ": " << parsed.error;
        // The flag bits stay in the stored gids; reading the map does not strip them.
        EXPECT_EQ(parsed.map->layers.at(0).data, sampleGids) << format;
    }
}

TEST(TmxFormats, ExternalTilesetIsReadFromItsOwnFile)
{
    // The map gives only the first gid and the path. Parsing succeeds although no such file is at
    // hand, so opening it is left to the caller.
    const auto parsed = parse(mapWith("<tileset firstgid=\"7\" source=\"sets/floor.tsx\"/>\n"));
    ASSERT_TRUE(parsed.map) << parsed.error;
    ASSERT_EQ(parsed.map->tilesets.size(), 1u);
    // A copy, because parseTsx fills in the very tileset that the map started.
    TmxTileset tileset = parsed.map->tilesets[0];
    EXPECT_EQ(tileset.firstGid, 7);
    EXPECT_EQ(tileset.source, "sets/floor.tsx");
    EXPECT_EQ(tileset.name, "");

    // Starts with a UTF-8 byte order mark and holds a tile with collision objects; neither may
    // stop the reader.
    std::string file =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"floor\" tilewidth=\"64\" tileheight=\"32\""
        " tilecount=\"4\" columns=\"2\">\n <image source=\"../art/floor.png\" width=\"128\" height=\"64\"/>\n"
        " <tile id=\"1\"><objectgroup><object id=\"1\" x=\"0\" y=\"0\"/></objectgroup></tile>\n"
        "</tileset>\n";
    file.push_back('\0');
    std::string error;
    ASSERT_TRUE(parseTsx(file.data(), tileset, error)) << error;
    // The file has no firstgid, so the value set from the map must survive the second parse, and
    // so must the source path.
    EXPECT_EQ(tileset.firstGid, 7) << "the first gid is the map's";
    EXPECT_EQ(tileset.source, "sets/floor.tsx");
    EXPECT_EQ(tileset.name, "floor");
    EXPECT_EQ(tileset.tileWidth, 64);
    EXPECT_EQ(tileset.tileHeight, 32);
    EXPECT_EQ(tileset.imageSource, "../art/floor.png") << "as written; the loader resolves it";

    struct Case
    {
        std::string file;
        std::string error;
    };
    // The last case has no name to show, so its message says just "Element tileset" without a
    // quoted label.
    const Case refused[] = {
        {"<map/>", "No \"tileset\" element"},
        {"<tileset name=\"floor\" tilewidth=\"64\"", "Malformed XML"},
        {"<tileset name=\"floor\" tilewidth=\"64\" tileheight=\"64\"/>",
         "Element tileset \"floor\" has no \"image\" element"},
        {"<tileset tilewidth=\"64\" tileheight=\"64\"><image source=\"a.png\"/></tileset>",
         "Element tileset has no attribute \"name\""},
    };
    // Binds to a copy of the case, since the array is const and the text needs a terminator added
    // before it is parsed.
    for (auto [text, expected] : refused)
    {
        text.push_back('\0');
        TmxTileset untouched;
        EXPECT_FALSE(parseTsx(text.data(), untouched, error)) << text;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}

TEST(TmxFormats, ClassIsTheKindWhereTypeIsAbsent)
{
    const auto parsed = parse(
        mapWith(groupWith("<object id=\"1\" name=\"a\" class=\"Player\" x=\"0\" y=\"0\"/>"
                          "<object id=\"2\" name=\"b\" type=\"Spawner\" class=\"Blocker\" x=\"0\" y=\"0\"/>"
                          "<object id=\"3\" name=\"c\" type=\"\" class=\"Blocker\" x=\"0\" y=\"0\"/>"
                          "<object id=\"4\" name=\"d\" x=\"0\" y=\"0\"/>")));
    ASSERT_TRUE(parsed.map) << parsed.error;
    std::vector<std::string> kinds;
    for (const auto& object : parsed.map->objectGroups.at(0).objects)
        kinds.push_back(object.type);
    // What counts is whether a type attribute is present, not whether it is filled: "c" has an
    // empty type and keeps it despite its class. "b" has both and type wins, while "d" has neither
    // and stays empty.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Player", "Spawner", "", ""}));
}

TEST(TmxFormats, FeaturesTheGameCannotShowAreRefusedWithAdvice)
{
    const std::string advice =
        "pick a Tile Layer Format under Map > Map Properties: CSV, XML, or Base64 uncompressed or "
        "compressed with zlib, gzip or Zstandard";
    // The contents are not valid base64, yet the base64 case expects the complaint about chunks,
    // so that check must come before any decoding.
    const std::string chunk = "<chunk x=\"0\" y=\"0\" width=\"16\" height=\"16\">1,2</chunk>";
    struct Case
    {
        std::string document;
        std::string error;
    };
    // Several cases fix the order of the checks. The 5000 x 5000 layer has no data, but its
    // 25,000,000 cells are refused before the empty stream is looked at. The layer with gid
    // 4294967296 has six elements, so the count fits and only the range fails. Five gids make 20
    // bytes against the 24 that six cells need. An object without a name is identified by its id
    // instead.
    const Case cases[] = {
        {mapWith(layerWith(" encoding=\"base64\"", chunk)),
         "Layer \"Background\" has chunks, but the map is not infinite; save it again in Tiled"},
        {mapWith(layerWith(" encoding=\"hex\"", "0102")),
         "Layer \"Background\" uses the encoding \"hex\", which the game does not read; " + advice},
        {mapWith(layerWith(" encoding=\"base64\" compression=\"lzma\"", "AAAA")),
         "Layer \"Background\" uses the compression \"lzma\", which the game does not read; " + advice},
        {mapWith(groupWith("<object id=\"4\" name=\"Hero\" template=\"hero.tx\" x=\"0\" y=\"0\"/>")),
         "Object \"Hero\" uses the template \"hero.tx\"; detach it in Tiled (right-click it > Detach) or export "
         "with --detach-templates"},
        {mapWith(groupWith("<object id=\"4\" template=\"../templates/post.tx\" x=\"0\" y=\"0\"/>")),
         "Object with id 4 uses the template \"../templates/post.tx\""},
        {mapWith(layerWith("", xmlTiles({1, 2, 3, 4, 5}))),
         "Layer \"Background\" holds 5 tile elements where its 6 cells need 6"},
        {mapWith(layerWith("", xmlTiles({1, 2, 3, 4, 5, 6, 7}))),
         "Layer \"Background\" holds 7 tile elements where its 6 cells need 6"},
        {mapWith(layerWith("", xmlTiles({1, 2, 3, 4, 5}) + "<tile gid=\"4294967296\"/>")),
         "Tile id of layer \"Background\" is out of range: 4294967296"},
        {mapWith(base64Layer({1, 2, 3, 4, 5}, TileCompression::Zlib)),
         "Layer \"Background\" holds 20 bytes of tile data where its 6 cells need 24"},
        {mapWith(base64Layer({1, 2, 3, 4, 5, 6, 7}, TileCompression::None)),
         "Layer \"Background\" holds more than the 24 bytes of tile data that its 6 cells need"},
        {mapWith(layerWith(" encoding=\"base64\"", "AAAA*AAA")),
         "Layer \"Background\" has data that is not valid base64"},
        {mapWith(layerWith(" encoding=\"base64\" compression=\"zstd\"", "AAAAAAAA")),
         "Layer \"Background\" has compressed data that does not decompress: "},
        {mapWith(layerWith(" encoding=\"base64\" compression=\"gzip\"", "", 5000, 5000)),
         "Layer \"Background\" has 5000 x 5000 cells, more than the 262144 that a map may hold"},
    };
    for (const auto& testCase : cases)
    {
        const auto parsed = parse(testCase.document);
        EXPECT_FALSE(parsed.map) << testCase.document;
        // A prefix test again, as some messages continue with text that the cases do not spell
        // out.
        EXPECT_EQ(parsed.error.rfind(testCase.error, 0), 0u)
            << testCase.document << "\n  gave: " << parsed.error << "\n  expected: " << testCase.error;
    }
}

TEST(TmxFormats, FiniteMapsAndFlippedTileObjectsLoad)
{
    // The editor writes infinite="0" on every map it saves, and a flipped tile object keeps the
    // flags in its gid.
    const auto parsed = parse(
        mapWith(layerWith(" encoding=\"csv\"", "1,2,3,4,5,6") +
                    groupWith("<object id=\"1\" name=\"Wall\" type=\"Blocker\" x=\"0\" y=\"0\"/>"
                              "<object id=\"2\" name=\"Crate\" gid=\"3221225473\" x=\"0\" y=\"0\"/>"),
                " infinite=\"0\""));
    ASSERT_TRUE(parsed.map) << parsed.error;
    EXPECT_EQ(parsed.map->layers.at(0).data, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    const auto& objects = parsed.map->objectGroups.at(0).objects;
    EXPECT_EQ(objects.at(0).type, "Blocker");
    // 3221225473 is 0xc0000001: gid 1 with the two top bits set. It does not fit a signed 32-bit
    // integer, so the gid has to be read as unsigned.
    EXPECT_EQ(objects.at(1).gid, 0xc0000001u);
    // One more than 32 bits can hold. A single bad gid on an object refuses the whole map instead
    // of wrapping to 0.
    EXPECT_FALSE(parse(mapWith(groupWith("<object id=\"2\" gid=\"4294967296\" x=\"0\" y=\"0\"/>"))).map);
}
