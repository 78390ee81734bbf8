// Reads a TMX map with the framework and prints its size, layers and objects, one line each.
#include "base/RegularFile.hpp"
#include "resources/TmxMap.hpp"

#include <iostream>
#include <vector>

int main(int argc, char* argv[])
{
    // Wrong usage exits with 2, a map that cannot be read or parsed with 1.
    if (argc != 2)
    {
        std::cerr << "usage: read_map MAP.tmx\n";
        return 2;
    }
    std::vector<char> buffer;
    // Files over 64 MiB (64 shifted left by 20) are refused.
    if (readRegularFile(argv[1], std::uint64_t(64) << 20, buffer) != FileProblem::None)
    {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    // parseTmx gets a pointer and no length, so the text has to end in a zero byte.
    buffer.push_back('\0');
    std::string error;
    const auto map = parseTmx(buffer.data(), error);
    if (!map)
    {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Objects are counted over all groups together.
    std::size_t objects = 0;
    for (const auto& group : map->objectGroups)
        objects += group.objects.size();
    std::cout << "map " << map->width << " x " << map->height << "\n";
    for (const auto& layer : map->layers)
        std::cout << "layer " << layer.name << "\n";
    std::cout << "objects " << objects << "\n";
    return 0;
}
