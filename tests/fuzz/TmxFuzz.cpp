// Fuzzes the map reader and the level loader. Every input is read by parseTmx, which either
// refuses it with an error text or returns a map whose layers hold exactly width x height tile
// ids. The same input is then loaded as the arena by the real asset store, with the shipped
// assets (tileset and player images load for real, so this needs a display), into registries
// of its own: a refused map must fail the load, and nothing may crash, hang or leak.
#include "FuzzSupport.hpp"
#include "gameplay/ArenaBuilder.hpp"
#include "gameplay/GameObjectFactory.hpp"
#include "objects/GameObjectManager.hpp"
#include "objects/UpdateManager.hpp"
#include "physics/PhysicsManager.hpp"
#include "rendering/RenderManager.hpp"
#include "resources/AssetStore.hpp"
#include "resources/TmxMap.hpp"

#include <SFML/Window/Context.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using fuzz::check;
using fuzz::discardLog;
using fuzz::scratchFile;
using fuzz::writeScratchFile;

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

// The loader reads the map from a file; its images come from the repository's assets folder.
bool load(const std::uint8_t* data, std::size_t size)
{
    const auto& path = writeScratchFile(reinterpret_cast<const char*>(data), size);
    GameObjectRegistry objects;
    PhysicsWorld physics;
    DrawList drawing;
    UpdateManager updates;
    ArenaBuilder builder(GameObjectFactory(&objects, &physics, &drawing, &updates), {0});
    AssetStore store(TORVANE_SOURCE_DIR "/assets/", &builder);
    return store.loadMap(path);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    discardLog();
    // One GL context for the whole run, never released: without it the driver is unloaded
    // with the last texture and loaded again by the next, leaving its start-up state behind
    // each time, which the leak check would blame on the input.
    static const auto* context = new sf::Context;
    (void)context;
    scratchFile("map.tmx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool readable = checkReader(data, size);
    const bool loaded = load(data, size);
    check(readable || !loaded, "a map the reader refuses was loaded");
    return 0;
}
