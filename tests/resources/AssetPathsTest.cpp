#include "resources/AssetPaths.hpp"

#include <gtest/gtest.h>

TEST(AssetPaths, PathsFromTheMapMustStayInsideTheAssetFolder)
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
