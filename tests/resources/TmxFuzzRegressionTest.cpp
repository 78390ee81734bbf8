// Inputs the map fuzzer found, kept so the faults stay fixed without running the fuzzer.
#include "TileEncoding.hpp"
#include "resources/TmxMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::unique_ptr<TmxMap> parse(std::string text, std::string& error)
{
    text.push_back('\0');
    return parseTmx(text.data(), error);
}

std::string layers(int count, int width, int height, const std::string& data)
{
    std::string text = "<map width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"64\">";
    for (int i = 0; i < count; ++i)
        text += "<layer name=\"L" + std::to_string(i) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                std::to_string(height) + "\">" + data + "</layer>";
    return text + "</map>";
}

std::string sparseLayers(int count, int width, int height) { return layers(count, width, height, "<data>1</data>"); }
} // namespace

// Each layer may leave cells unwritten, but the allowance is the map's, not each layer's:
// 20000 such layers in a 1 MB file made the reader fill 5 GB with zeros.
TEST(TmxFuzzRegression, UnwrittenCellsAreLimitedForTheWholeMap)
{
    std::string error;
    const auto one = parse(sparseLayers(1, 256, 256), error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->layers[0].data.size(), 65536u);
    EXPECT_EQ(one->layers[0].data[0], 1);

    EXPECT_TRUE(parse(sparseLayers(4, 128, 128), error)) << error;

    error.clear();
    EXPECT_FALSE(parse(sparseLayers(2, 256, 256), error));
    EXPECT_EQ(error, "Layer \"L1\" has 256 x 256 cells, far more than its data holds");
    EXPECT_FALSE(parse(sparseLayers(20000, 256, 256), error));
}

// Compressed layers, whose few bytes may stand for millions of cells each, count towards the
// map's cells like any other: a 4096 x 4096 layer of 91 KB once took 8 GB to build.
TEST(TmxFuzzRegression, CompressedCellsAreLimitedForTheWholeMap)
{
    const int side = 400;
    const std::string data = "<data encoding=\"base64\" compression=\"zstd\">" +
                             base64(zstdCompressed(Bytes(std::size_t(side) * side * 4, 0))) + "</data>";
    std::string error;
    EXPECT_TRUE(parse(layers(1, side, side, data), error)) << error;
    EXPECT_FALSE(parse(layers(2, side, side, data), error));
    EXPECT_EQ(error, "Layer \"L1\" has 400 x 400 cells, more than the 102144 that the map's other layers leave");

    const std::string huge = "<data encoding=\"base64\" compression=\"zlib\">" +
                             base64(deflated(Bytes(std::size_t(4096) * 4096 * 4, 0), 15)) + "</data>";
    EXPECT_FALSE(parse(layers(1, 4096, 4096, huge), error));
    EXPECT_EQ(error, "Layer \"L0\" has 4096 x 4096 cells, more than the 262144 that a map may hold");
}
