/*
 * Feeds XML text to parseText() and checks what comes back: a map, or no map and an error text
 * that gives the cause. Small string builders wrap a fragment in a valid map, layer or object
 * group, so a case spells out just the part under test. The tests go from a full read through
 * defaults, number rules and document order to refused input, and end with the limits on nesting,
 * objects and properties. Fields are reached through parsed.map, hence the ASSERT_TRUE ahead of
 * the field checks, which also prints the error.
 */
#include "resources/ParsedTmx.hpp"
#include "resources/TmxMap.hpp"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Closes the map element itself, so an error comes from body and not from the frame. Unclosed
// elements in body make the whole document malformed, as in the nesting tests.
std::string mapWith(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" width=\"30\" height=\"17\" tilewidth=\"64\" "
           "tileheight=\"64\">\n" +
           body + "</map>\n";
}

// The data is not checked against width and height, so a case can state a size that disagrees with
// its cells, or a negative one.
std::string layerWith(int width, int height, const std::string& data)
{
    return "<layer id=\"1\" name=\"Background\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><data encoding=\"csv\">" + data + "</data></layer>\n";
}

// attributes is pasted right after the quoted name, so a non-empty one has to begin with its own
// space.
std::string groupWith(const std::string& attributes, const std::string& objects = "")
{
    return "<objectgroup id=\"2\" name=\"Objects\"" + attributes + ">" + objects + "</objectgroup>\n";
}

// The sizes differ on purpose where a mix-up could hide: the tileset's tiles are 64 x 32 but the
// map's 64 x 64, and the layer is 3 x 2 in a map of 30 x 17, so each element's own numbers have to
// be read.
const std::string sampleMap = mapWith(
    "<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"64\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">\n"
    " <image source=\"floor.png\" width=\"128\" height=\"64\"/>\n"
    "</tileset>\n" +
    layerWith(3, 2, "\n1,2,3,\n4,0,6\n") +
    groupWith("",
              "<object id=\"3\" name=\"Hero\" type=\"Player\" gid=\"7\" x=\"10\" y=\"20\" width=\"64\" height=\"48\">"
              "<properties><property name=\"PlayerID\" value=\"0\"/>"
              "<property name=\"Texture\" value=\"Players/p1.png\"/></properties></object>"));
} // namespace

TEST(TmxReader, ReadsMapTilesetLayerGroupAndObject)
{
    const auto parsed = parseText(sampleMap);
    ASSERT_TRUE(parsed.map) << parsed.error;
    const TmxMap& map = *parsed.map;
    EXPECT_EQ(map.width, 30);
    EXPECT_EQ(map.height, 17);
    EXPECT_EQ(map.tileWidth, 64);
    EXPECT_EQ(map.tileHeight, 64);

    // Sizes are asserted before an element is indexed, so a missing one ends the test instead of
    // reading past the vector.
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].firstGid, 1);
    EXPECT_EQ(map.tilesets[0].name, "floor");
    EXPECT_EQ(map.tilesets[0].tileWidth, 64);
    EXPECT_EQ(map.tilesets[0].tileHeight, 32);
    EXPECT_EQ(map.tilesets[0].imageSource, "floor.png");

    ASSERT_EQ(map.layers.size(), 1u);
    EXPECT_EQ(map.layers[0].name, "Background");
    EXPECT_EQ(map.layers[0].width, 3);
    EXPECT_EQ(map.layers[0].height, 2);
    // The comma and line break after 3 count as one separator, and the 0 stays as a cell, which
    // gives 3 * 2 = 6 entries in row order.
    EXPECT_EQ(map.layers[0].data, (std::vector<std::uint32_t>{1, 2, 3, 4, 0, 6}));

    ASSERT_EQ(map.objectGroups.size(), 1u);
    EXPECT_EQ(map.objectGroups[0].name, "Objects");
    EXPECT_TRUE(map.objectGroups[0].visible);
    ASSERT_EQ(map.objectGroups[0].objects.size(), 1u);
    const TmxObject& object = map.objectGroups[0].objects[0];
    EXPECT_EQ(object.name, "Hero");
    EXPECT_EQ(object.type, "Player");
    EXPECT_EQ(object.gid, 7u);
    EXPECT_EQ(object.x, 10);
    EXPECT_EQ(object.y, 20);
    EXPECT_EQ(object.width, 64);
    EXPECT_EQ(object.height, 48);
    ASSERT_EQ(object.properties.size(), 2u);
    EXPECT_EQ(object.properties[0].name, "PlayerID");
    EXPECT_EQ(object.properties[0].value, "0");
    EXPECT_EQ(object.properties[1].name, "Texture");
    EXPECT_EQ(object.properties[1].value, "Players/p1.png");
}

TEST(TmxReader, ByteOrderMarkIsSkipped)
{
    const auto plain = parseText(sampleMap);
    // The mark stands ahead of the XML declaration, where the parser expects <, so it has to be
    // stepped over first.
    const auto marked = parseText("\xEF\xBB\xBF" + sampleMap);
    ASSERT_TRUE(marked.map) << marked.error;
    EXPECT_EQ(marked.map->width, plain.map->width);
    EXPECT_EQ(marked.map->layers[0].data, plain.map->layers[0].data);
    EXPECT_EQ(marked.map->objectGroups[0].objects[0].properties[1].value, "Players/p1.png");
}

TEST(TmxReader, LayerDataSplitsAtEveryRunOfSeparators)
{
    struct Case
    {
        int width;
        int height;
        std::string data;
        std::vector<std::uint32_t> expected;
    };
    // In "1, 2,,3" the comma with its space and the double comma are one separator each, so no
    // empty cell appears between the ids. 2147483649 is 2^31 + 1, or 0x80000001, and 536870913 is
    // 2^29 + 1, or 0x20000001; both keep their top bits. A layer of 0 x 5 has no cells, so both of
    // its ids are dropped.
    const Case cases[] = {
        {3, 2, "1,2,3,\n4,0,6", {1, 2, 3, 4, 0, 6}},
        {3, 1, "1, 2,,3", {1, 2, 3}},
        {4, 1, ",,\t7\r\n8 ,\t 9,10,\n", {7, 8, 9, 10}},
        // Extra tokens are ignored; missing ones leave empty cells.
        {2, 1, "1,2,3,4", {1, 2}},
        {2, 2, "5", {5, 0, 0, 0}},
        {3, 1, "", {0, 0, 0}},
        // Each token reads like atoi: a number prefix, or 0 without one; a negative id is no tile.
        {3, 1, "12.7,abc,-3", {12, 0, 0}},
        // Ids are unsigned 32 bits, the flip flags in the top ones.
        {3, 1, "4294967295,2147483649,536870913", {4294967295u, 0x80000001u, 0x20000001u}},
        {0, 5, "1,2", {}},
    };
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(mapWith(layerWith(testCase.width, testCase.height, testCase.data)));
        ASSERT_TRUE(parsed.map) << testCase.data << ": " << parsed.error;
        EXPECT_EQ(parsed.map->layers[0].data, testCase.expected) << testCase.data;
    }
}

TEST(TmxReader, GroupVisibilityReadsAsAnInteger)
{
    struct Case
    {
        std::string attributes;
        bool visible;
    };
    // A missing attribute means visible. A present one is read as a number, so abc, which has no
    // digits, gives 0 and hides the group.
    const Case cases[] = {{"", true}, {" visible=\"0\"", false}, {" visible=\"1\"", true}, {" visible=\"abc\"", false}};
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(mapWith(groupWith(testCase.attributes)));
        ASSERT_TRUE(parsed.map) << parsed.error;
        EXPECT_EQ(parsed.map->objectGroups[0].visible, testCase.visible) << testCase.attributes;
    }
}

TEST(TmxReader, ObjectOptionalFieldsDefaultAndCoordinatesTruncate)
{
    // The first object has x and y alone, the second an empty properties element, the third a
    // property with an empty value. The first two end up without properties while the third keeps
    // its entry: an empty value is not a missing one.
    const auto parsed = parseText(
        mapWith(groupWith("", "<object id=\"1\" x=\"96.5\" y=\"-8\"/>"
                              "<object id=\"2\" x=\"0\" y=\"0\"><properties/></object>"
                              "<object id=\"3\" x=\"0\" y=\"0\"><properties>"
                              "<property name=\"Empty\" value=\"\"/></properties></object>")));
    ASSERT_TRUE(parsed.map) << parsed.error;
    const auto& objects = parsed.map->objectGroups[0].objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].x, 96);
    EXPECT_EQ(objects[0].y, -8);
    EXPECT_EQ(objects[0].width, 0);
    EXPECT_EQ(objects[0].height, 0);
    EXPECT_EQ(objects[0].gid, 0u);
    EXPECT_EQ(objects[0].name, "");
    EXPECT_EQ(objects[0].type, "");
    EXPECT_TRUE(objects[0].properties.empty());
    EXPECT_TRUE(objects[1].properties.empty());
    ASSERT_EQ(objects[2].properties.size(), 1u);
    EXPECT_EQ(objects[2].properties[0].name, "Empty");
    EXPECT_EQ(objects[2].properties[0].value, "");
}

TEST(TmxReader, EachKindKeepsDocumentOrderWhateverTheInterleaving)
{
    auto tileset = [](const char* name, int firstGid) {
        return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + name +
               "\" tilewidth=\"8\" tileheight=\"8\"><image source=\"" + name + ".png\"/></tileset>";
    };
    auto layer = [](const char* name) {
        return std::string("<layer name=\"") + name + "\" width=\"1\" height=\"1\"><data>1</data></layer>";
    };
    auto group = [](const char* name) { return std::string("<objectgroup name=\"") + name + "\"/>"; };
    // No kind comes in one unbroken run, so a reader that stopped at the first element of another
    // kind would lose T2, L2, L3 or G2.
    const auto parsed = parseText(mapWith(layer("L1") + tileset("T1", 1) + group("G1") + layer("L2") + group("G2") +
                                          tileset("T2", 5) + layer("L3")));
    ASSERT_TRUE(parsed.map) << parsed.error;
    const TmxMap& map = *parsed.map;
    ASSERT_EQ(map.tilesets.size(), 2u);
    EXPECT_EQ(map.tilesets[0].name, "T1");
    EXPECT_EQ(map.tilesets[1].name, "T2");
    ASSERT_EQ(map.layers.size(), 3u);
    EXPECT_EQ(map.layers[0].name, "L1");
    EXPECT_EQ(map.layers[1].name, "L2");
    EXPECT_EQ(map.layers[2].name, "L3");
    ASSERT_EQ(map.objectGroups.size(), 2u);
    EXPECT_EQ(map.objectGroups[0].name, "G1");
    EXPECT_EQ(map.objectGroups[1].name, "G2");
}

TEST(TmxReader, RefusesMalformedMapsWithTheCause)
{
    const std::string tileset = "<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"64\" tileheight=\"64\">"
                                "<image source=\"floor.png\"/></tileset>";
    struct Case
    {
        std::string document;
        // Searched for inside the error, so it may be just a part of it, such as Malformed XML
        // without the parser's detail.
        std::string cause;
    };
    // 100000 * 100000 is 10^10, which wraps to 1410065408 in 32 bits, and 2147483647 squared wraps
    // to 1, so the cell count must not be worked out in 32 bits. The refused ids sit one past each
    // end: 4294967296 is 2^32, and -2147483649 is one below the lowest signed 32-bit number. An
    // error names the element where it has a name, as in object "Hero", and leaves the name out
    // where it has none.
    const Case cases[] = {
        {"", "No \"map\" element"},
        {"this is not xml", "Malformed XML: expected <"},
        {"<tileset/>", "No \"map\" element"},
        {"<map width=\"30\" height=\"17\" tilewidth=\"64\" tileheight=\"64\"><layer name=\"Back", "Malformed XML"},
        {"<map width=\"30\" height=\"17\" tilewidth=\"64\" tileheight=\"64\"><layer", "Malformed XML"},
        {"<map width=\"30\" height=\"17\" tilewidth=\"64\" tileheight=\"64\">", "Malformed XML"},
        {"<map width=30>", "Malformed XML"},
        {"<map height=\"17\" tilewidth=\"64\" tileheight=\"64\"/>", "Element map has no attribute \"width\""},
        {"<map width=\"30\" height=\"17\" tilewidth=\"64\"/>", "Element map has no attribute \"tileheight\""},
        {"<map width=\"99999999999\" height=\"17\" tilewidth=\"64\" tileheight=\"64\"/>",
         "Attribute \"width\" of map is out of range: 99999999999"},
        {mapWith("<tileset firstgid=\"1\" tilewidth=\"64\" tileheight=\"64\"><image source=\"a.png\"/></tileset>"),
         "Element tileset has no attribute \"name\""},
        {mapWith("<tileset firstgid=\"1\" source=\"\"/>"), "Element tileset has no attribute \"name\""},
        {mapWith("<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"64\" tileheight=\"64\"/>"),
         "Element tileset \"floor\" has no \"image\" element"},
        {mapWith("<tileset firstgid=\"1\" name=\"floor\" tilewidth=\"64\" tileheight=\"64\"><image/></tileset>"),
         "Element image has no attribute \"source\""},
        {mapWith(tileset + "<layer name=\"Background\" width=\"2\" height=\"2\"/>"),
         "Element layer \"Background\" has no \"data\" element"},
        {mapWith("<layer width=\"2\" height=\"2\"><data>1</data></layer>"), "Element layer has no attribute \"name\""},
        {mapWith(layerWith(-3, 2, "1,2")), "Layer \"Background\" has a negative size: -3 x 2"},
        {mapWith(layerWith(2, -1, "")), "Layer \"Background\" has a negative size: 2 x -1"},
        {mapWith(layerWith(100000, 100000, "1,2,3")), "Layer \"Background\" has 100000 x 100000 cells"},
        {mapWith(layerWith(2147483647, 2147483647, "")), "Layer \"Background\" has 2147483647 x 2147483647 cells"},
        {mapWith(layerWith(2, 1, "1,4294967296")), "Tile id of layer \"Background\" is out of range: 4294967296"},
        {mapWith(layerWith(2, 1, "1,-2147483649")), "Tile id of layer \"Background\" is out of range: -2147483649"},
        {mapWith("<objectgroup><object x=\"1\" y=\"1\"/></objectgroup>"),
         "Element objectgroup has no attribute \"name\""},
        {mapWith(groupWith("", "<object name=\"Hero\" y=\"4\"/>")), "Element object \"Hero\" has no attribute \"x\""},
        {mapWith(groupWith("", "<object x=\"4\"/>")), "Element object has no attribute \"y\""},
        {mapWith(groupWith("", "<object x=\"1\" y=\"-2147483649\"/>")), "Attribute \"y\" of object is out of range"},
        {mapWith(groupWith(" visible=\"5000000000\"")),
         "Attribute \"visible\" of objectgroup \"Objects\" is out of range"},
        {mapWith(groupWith("", "<object x=\"1\" y=\"1\"><properties><property name=\"Mass\"/></properties></object>")),
         "Element property \"Mass\" has no attribute \"value\""},
        {mapWith(groupWith("", "<object x=\"1\" y=\"1\"><properties><property value=\"1\"/></properties></object>")),
         "Element property has no attribute \"name\""},
    };
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(testCase.document);
        EXPECT_FALSE(parsed.map) << testCase.document;
        EXPECT_NE(parsed.error.find(testCase.cause), std::string::npos)
            << testCase.document << "\n  gave: " << parsed.error << "\n  expected: " << testCase.cause;
    }
}

TEST(TmxReader, DeeplyNestedElementsAreRefusedByTheParseItself)
{
    // A quote is a name character to the parser, so the second opens with an element named x".
    for (const std::string opening : {"", "<x\">"})
    {
        std::string nested = opening;
        // None of these is closed, so the document is malformed as well. The exact text expected
        // below shows that the depth is reported and not the missing end tags.
        for (int level = 0; level < 100000; ++level)
            nested += "<group>";
        const auto deep = parseText(mapWith(nested));
        EXPECT_FALSE(deep.map) << opening;
        EXPECT_EQ(deep.error, "Elements are nested too deeply to read; a map nests a few levels") << opening;
    }
    // Far deeper than any map nests is still read: elements the reader does not know are skipped.
    std::string unknown;
    // Each round wraps what is there already, so the result is 500 levels deep and properly
    // closed.
    for (int level = 0; level < 500; ++level)
        unknown = "<extra>" + unknown + "</extra>";
    const auto read = parseText(mapWith(unknown + groupWith("")));
    ASSERT_TRUE(read.map) << read.error;
    EXPECT_EQ(read.map->objectGroups.size(), 1u);

    // Markup inside comments, CDATA, quoted values and self-closing tags opens no level.
    std::string flat;
    // Each round has three look-alikes of an opening tag, <a>, <b> and <c>, and a self-closed
    // note. Counted as levels they would add up to thousands, while the real depth stays the same.
    for (int level = 0; level < 2000; ++level)
        flat += "<!-- <a> --><![CDATA[<b>]]><note text=\"<c>\"/>";
    const auto shallow = parseText(mapWith(flat + groupWith("")));
    ASSERT_TRUE(shallow.map) << shallow.error;
    EXPECT_EQ(shallow.map->objectGroups.size(), 1u);
}

// The parse and the walk over nested groups keep within the stack the process really has: in a
// child started with a 1 MiB stack, deep nesting is refused with its line, never a crash.
[[noreturn]] void parseWithSmallStack(const std::string& nested)
{
    // Both the soft and the hard limit drop to 1 MiB. An ordinary process cannot raise the hard
    // one again, so this belongs in a child.
    rlimit small{};
    small.rlim_cur = small.rlim_max = 1 << 20;
    setrlimit(RLIMIT_STACK, &small);
    const auto deep = parseText(mapWith(nested));
    // A refusal for depth and a complete read are both accepted. Another error gives exit code 1,
    // and a stack overflow ends the child by a signal, which ExitedWithCode(0) does not match
    // either.
    const bool refused = !deep.map && deep.error.find("nested too deeply") != std::string::npos;
    // At once: the child shares the parent's display connection, which its exit must not touch.
    std::_Exit(refused || deep.map ? 0 : 1);
}

TEST(TmxReader, NestingIsBoundedByTheRealStackLimit)
{
    // A fresh process of its own, away from the threads and the display of the others.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // opened has no end tags, so it can at best be refused. closed is well formed with 4000
    // levels, so it can reach the walk over groups if the parse lets that depth through.
    std::string opened;
    for (int level = 0; level < 100000; ++level)
        opened += "<group>";
    std::string closed;
    for (int level = 0; level < 4000; ++level)
        closed = "<group name=\"g\">" + closed + "</group>";
    for (const std::string& nested : {opened, closed})
        EXPECT_EXIT(parseWithSmallStack(nested), ::testing::ExitedWithCode(0), "");
}

// A small file of repeated elements must not build millions of objects: the limits are the map's.
TEST(TmxReader, ObjectsAndPropertiesAreLimitedForTheWholeMap)
{
    const auto objects = [](int count, const std::string& properties) {
        std::string text;
        for (int index = 0; index < count; ++index)
            text += "<object x=\"0\" y=\"0\">" + properties + "</object>";
        return text;
    };
    const auto properties = [](int count) {
        std::string text = "<properties>";
        for (int index = 0; index < count; ++index)
            text += "<property name=\"Texture\" value=\"Player/p.png\"/>";
        return text + "</properties>";
    };
    struct Case
    {
        std::string body;
        std::string error;
    };
    // Each limit is met exactly and then passed by one: 5000 + 5000 objects are read and 5000 +
    // 5001 refused, 2 * 50000 properties are read and 50000 + 50001 refused. No single group or
    // object passes the limit, so a count restarted for each would miss the excess.
    const Case cases[] = {
        {groupWith("", objects(5000, "")) + groupWith("", objects(5000, "")), ""},
        {groupWith("", objects(5000, "")) + groupWith("", objects(5001, "")),
         "The map has more than 10000 objects; an arena needs a few dozen"},
        {groupWith("", objects(2, properties(50000))), ""},
        {groupWith("", objects(1, properties(50000)) + objects(1, properties(50001))),
         "The map's objects have more than 100000 properties; an object needs a few"},
    };
    for (const auto& testCase : cases)
    {
        const auto parsed = parseText(mapWith(testCase.body));
        EXPECT_EQ(parsed.error, testCase.error);
        EXPECT_EQ(bool(parsed.map), testCase.error.empty());
    }
}
