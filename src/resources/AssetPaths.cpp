/*
 * Tests whether a path stays below the asset root, first by text alone, then as the file system
 * resolves it.
 */
#include "resources/AssetPaths.hpp"

#include <filesystem>

bool staysInsideRoot(const std::string& folder, const std::string& path)
{
    const std::filesystem::path named(path);
    // Joining a rooted path would discard the folder.
    if (named.has_root_path())
        return false;
    const auto normal = (std::filesystem::path(folder) / named).lexically_normal();
    // From "Maps", "../a.png" becomes "a.png" and passes; "../../a.png" becomes "../a.png" and
    // fails.
    return normal.empty() || *normal.begin() != "..";
}

bool resolvesInsideRoot(const std::string& root, const std::string& folder, const std::string& path)
{
    namespace fs = std::filesystem;
    // File system errors count as outside instead of throwing.
    std::error_code error;
    const fs::path base = fs::weakly_canonical(fs::path(root), error);
    if (error)
        return false;
    const fs::path full = fs::weakly_canonical(fs::path(root) / folder / path, error);
    if (error)
        return false;
    // Compared part by part, so "assets-old" is not inside "assets"; a trailing "" is no part.
    auto inside = full.begin();
    for (const auto& part : base)
    {
        if (part.empty())
            continue;
        if (inside == full.end() || *inside != part)
            return false;
        ++inside;
    }
    return true;
}
