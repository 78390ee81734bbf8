#include "resources/AssetPaths.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// The text can look inside while a link on the way points out: the resolved path decides.
TEST(AssetPaths, LinksInsideTheFolderCannotLeadOutOfIt)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "torvane-paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path top(pattern);
    const fs::path root = top / "assets";
    fs::create_directories(root / "Player");
    fs::create_directories(root / "Other");
    fs::create_directories(top / "outside");
    std::ofstream(root / "Player" / "p1.png") << "in";
    std::ofstream(top / "outside" / "secret.png") << "out";
    std::ofstream(top / "secret.png") << "out";
    fs::create_symlink(top / "outside", root / "Player" / "lnk");
    fs::create_symlink(root / "Other", root / "Player" / "inner");
    fs::create_symlink(root, top / "linked-assets");

    struct Case
    {
        fs::path root;
        std::string path;
        bool inside;
    };
    const Case cases[] = {
        {root, "Player/p1.png", true},
        {root, "Player/absent.png", true},
        {root, "Player/lnk/secret.png", false},
        {root, "Player/lnk/../secret.png", false},
        {root, "Player/inner/../Player/p1.png", true},
        {top / "linked-assets", "Player/p1.png", true}, // the root may itself be a link
        {top / "linked-assets", "Player/lnk/secret.png", false},
    };
    for (const auto& testCase : cases)
    {
        const std::string rootText = testCase.root.string() + "/";
        EXPECT_EQ(liesInsideRoot(rootText, "", testCase.path), testCase.inside)
            << testCase.root << " + " << testCase.path;
    }
    fs::remove_all(top);
}
