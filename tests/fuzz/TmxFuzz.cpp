// Fuzzes the map reader and the level loader. Every input is read by parseTmx, which either
// refuses it with an error text or returns a map whose layers hold exactly width x height tile
// ids. The same input is then loaded as the arena by the real asset store, with the shipped
// assets (tileset and player images load for real, so this needs a display), into registries
// of its own: a refused map must fail the load, and nothing may crash, hang or leak.
#include "core/Debug.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/RenderManager.hpp"
#include "resources/AssetStore.hpp"
#include "resources/TmxMap.hpp"

#include <SFML/Window/Context.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace
{
void check(bool condition, const char* what, const std::string& detail = std::string())
{
    if (condition)
        return;
    std::fprintf(stderr, "tmx fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

// The reader's own promise: a map it accepts is complete, a map it refuses says why.
bool checkReader(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> buffer(data, data + size);
    buffer.push_back('\0');
    std::string error;
    const auto map = parseTmx(buffer.data(), error);
    if (!map)
    {
        check(!error.empty(), "a refused map without an error text");
        return false;
    }
    for (const auto& layer : map->layers)
    {
        check(layer.width >= 0 && layer.height >= 0, "a layer with a negative size", layer.name);
        check(layer.data.size() == std::size_t(layer.width) * std::size_t(layer.height),
              "a layer whose ids do not fill its cells", layer.name);
    }
    return true;
}

// A private file in memory-backed storage where there is one, so a run does not wear a disk.
const std::string& scratchMap()
{
    static const std::string path = [] {
        std::error_code error;
        const std::filesystem::path shm("/dev/shm");
        const auto folder = std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        return (folder / ("torvane-tmx-fuzz-" + std::to_string(::getpid()) + ".tmx")).string();
    }();
    return path;
}

// The loader reads the map from a file; its images come from the repository's assets folder.
bool load(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(scratchMap(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        check(static_cast<bool>(file), "could not write the scratch map", scratchMap());
    }
    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList drawing;
    UpdateManager updates;
    AssetStore store(TORVANE_SOURCE_DIR "/assets/", {&objects, &physics, &drawing, &updates}, {4, 0});
    return store.loadMap(scratchMap());
}

// Swallows the loader's log lines; a fuzz run would otherwise print millions.
std::ostream& discardedLog()
{
    static std::ostream stream(nullptr);
    return stream;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Debug::setOutput(&discardedLog());
    // One GL context for the whole run, never released: without it the driver is unloaded
    // with the last texture and loaded again by the next, leaving its start-up state behind
    // each time, which the leak check would blame on the input.
    static const auto* context = new sf::Context;
    (void)context;
    std::atexit([] { std::remove(scratchMap().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool readable = checkReader(data, size);
    const bool loaded = load(data, size);
    check(readable || !loaded, "a map the reader refuses was loaded");
    return 0;
}
