#include "resources/AssetPaths.hpp"

#include <filesystem>

bool staysInsideRoot(const std::string& folder, const std::string& path)
{
    const std::filesystem::path named(path);
    if (named.has_root_path())
        return false;
    const auto normal = (std::filesystem::path(folder) / named).lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}
