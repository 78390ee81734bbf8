// Walks a RapidXml document of a TMX file into a TmxMap, or of a .tsx file into a TmxTileset.
// RapidXml reports malformed XML by throwing; that is caught here, at the edge, and turned into
// an error text like every other refusal, so nothing escapes to the loader.
#include "resources/TmxMap.hpp"

#include "resources/NumberText.hpp"
#include "resources/TmxData.hpp"

// RapidXml parses child elements recursively, so a file nested deeply enough would overflow the
// stack. Its memory pool asks an allocator of ours for each new block, and with small blocks it
// asks every few dozen nodes: there the parse checks how much stack it has used and stops.
#define RAPIDXML_STATIC_POOL_SIZE (4 * 1024)
#define RAPIDXML_DYNAMIC_POOL_SIZE (4 * 1024)
#include <rapidxml/rapidxml.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

namespace
{
using Node = rapidxml::xml_node<char>;

// A layer may hold fewer tokens than cells (the missing ones are empty), but not so many
// fewer that a few bytes of file could make us allocate gigabytes: each token needs at least
// two characters, and beyond that we allow this many unwritten cells (a 256 x 256 layer) for
// the whole map, since many small layers could otherwise each claim them.
constexpr std::int64_t spareCells = 1 << 16;

// Every cell of every layer costs memory whatever its encoding, and compressed data can describe
// far more cells than its size suggests. A map may have this many in all (one layer of 512 x 512,
// against the arena's 30 x 17), so no file, however small, makes the game hold more.
constexpr std::int64_t maxMapCells = std::int64_t(1) << 18;

constexpr const char* formatAdvice =
    "pick a Tile Layer Format under Map > Map Properties: CSV, XML, or Base64 uncompressed or "
    "compressed with zlib, gzip or Zstandard";

// An arena holds a few dozen objects with a few properties each; these are far beyond, and keep
// a small file of repeated elements from building millions of objects.
constexpr std::int64_t maxObjects = 10000;
constexpr std::int64_t maxProperties = 100000;
constexpr std::int64_t maxTiles = 100000;

// Real maps nest a handful of levels; this is thousands (sanitizers make each level several
// times larger). A quarter of the real stack limit caps it, for a process started with a small one.
constexpr std::uintptr_t wantedParseStack = 1 << 20;

std::uintptr_t parseStackAllowance()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return wantedParseStack;
    return std::min<std::uintptr_t>(wantedParseStack, static_cast<std::uintptr_t>(limit.rlim_cur / 4));
}

struct NestedTooDeeply
{
};

// Where the stack stood when the current parse began, and how far it may grow; 0 outside a parse.
thread_local std::uintptr_t parseStackBase = 0;
thread_local std::uintptr_t parseStackLimit = 0;

// The frame's own address, not a local's: sanitizers may move locals off the stack.
std::uintptr_t stackPosition() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

// Whether the parse, or the walk over what it read, has used up its stack allowance.
bool parseStackSpent()
{
    const std::uintptr_t here = stackPosition();
    const std::uintptr_t used = parseStackBase > here ? parseStackBase - here : here - parseStackBase;
    return parseStackBase != 0 && used > parseStackLimit;
}

void* allocateNodes(std::size_t size)
{
    if (parseStackSpent())
        throw NestedTooDeeply{};
    return ::operator new(size);
}

void freeNodes(void* memory) { ::operator delete(memory); }

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; }

class TmxReader
{
public:
    explicit TmxReader(std::string& error) : error(error) {}

    bool readMap(const Node& document, TmxMap& map)
    {
        const Node* node = document.first_node("map");
        if (!node)
            return fail("No \"map\" element");
        std::int32_t infinite = 0;
        if (!requireInteger(*node, "width", map.width) || !requireInteger(*node, "height", map.height) ||
            !requireInteger(*node, "tilewidth", map.tileWidth) ||
            !requireInteger(*node, "tileheight", map.tileHeight) || !optionalInteger(*node, "infinite", infinite))
            return false;
        std::string orientation = "orthogonal";
        optionalText(*node, "orientation", orientation);
        if (orientation != "orthogonal")
            return fail("The map's orientation is \"" + orientation +
                        "\", which the game does not draw; make the arena an orthogonal map (Map > New Map > "
                        "Orientation: Orthogonal) and copy its layers there");
        std::string order = "right-down";
        optionalText(*node, "renderorder", order);
        if (order != "right-down" && order != "right-up" && order != "left-down" && order != "left-up")
            return fail("The map's render order \"" + order +
                        "\" is none of right-down, right-up, left-down and left-up; pick one under Map > Map "
                        "Properties");
        map.rightToLeft = order.compare(0, 4, "left") == 0;
        map.bottomToTop = order.size() > 3 && order.compare(order.size() - 2, 2, "up") == 0;

        for (const Node* child = node->first_node("tileset"); child; child = child->next_sibling("tileset"))
            if (!readTileset(*child, map.tilesets.emplace_back()))
                return false;
        this->infinite = infinite != 0;
        if (!readLayers(*node, map, Composed{}))
            return false;
        return !this->infinite || placeChunks(map);
    }

    bool readTilesetFile(const Node& document, TmxTileset& tileset)
    {
        const Node* node = document.first_node("tileset");
        if (!node)
            return fail("No \"tileset\" element");
        return readTilesetBody(*node, tileset);
    }

private:
    bool fail(std::string message)
    {
        error = std::move(message);
        return false;
    }

    // 'layer "Background"' or just 'map': enough for an author to find the element.
    static std::string describe(const Node& node)
    {
        std::string text(node.name(), node.name_size());
        if (const auto* name = node.first_attribute("name"))
            text += " \"" + std::string(name->value(), name->value_size()) + "\"";
        return text;
    }

    bool require(const Node& node, const char* attribute, std::string_view& value)
    {
        const auto* found = node.first_attribute(attribute);
        if (!found)
            return fail("Element " + describe(node) + " has no attribute \"" + attribute + "\"");
        value = std::string_view(found->value(), found->value_size());
        return true;
    }

    bool requireText(const Node& node, const char* attribute, std::string& value)
    {
        std::string_view text;
        if (!require(node, attribute, text))
            return false;
        value.assign(text);
        return true;
    }

    static void optionalText(const Node& node, const char* attribute, std::string& value)
    {
        if (const auto* found = node.first_attribute(attribute))
            value.assign(found->value(), found->value_size());
    }

    // Texts without a number read as 0, like atoi; only a value beyond 32 bits is refused.
    bool toInteger(const Node& node, const char* attribute, std::string_view text, std::int32_t& value)
    {
        const NumberText result = readInteger(text, value);
        if (result == NumberText::NoNumber)
            value = 0;
        else if (result == NumberText::OutOfRange)
            return fail("Attribute \"" + std::string(attribute) + "\" of " + describe(node) +
                        " is out of range: " + std::string(text));
        return true;
    }

    bool requireInteger(const Node& node, const char* attribute, std::int32_t& value)
    {
        std::string_view text;
        return require(node, attribute, text) && toInteger(node, attribute, text, value);
    }

    // Leaves value at its default when the attribute is absent.
    bool optionalInteger(const Node& node, const char* attribute, std::int32_t& value)
    {
        const auto* found = node.first_attribute(attribute);
        return !found || toInteger(node, attribute, std::string_view(found->value(), found->value_size()), value);
    }

    // A flipped tile object carries the flags in its gid like a layer's cell.
    bool optionalTileId(const Node& node, std::uint32_t& gid)
    {
        const auto* found = node.first_attribute("gid");
        if (!found)
            return true;
        const std::string_view text(found->value(), found->value_size());
        if (::readTileId(text, gid) == NumberText::OutOfRange)
            return fail("Attribute \"gid\" of " + describe(node) + " is out of range: " + std::string(text));
        return true;
    }

    const Node* requireChild(const Node& node, const char* name)
    {
        const Node* child = node.first_node(name);
        if (!child)
            fail("Element " + describe(node) + " has no \"" + name + "\" element");
        return child;
    }

    bool readTileset(const Node& node, TmxTileset& tileset)
    {
        if (!requireInteger(node, "firstgid", tileset.firstGid))
            return false;
        // Tile id 0 is an empty cell: a tileset's ids start at 1 or later.
        if (tileset.firstGid < 1)
            return fail("A tileset's first tile id is " + std::to_string(tileset.firstGid) +
                        "; it must be 1 or more, as Tiled writes it");
        const auto* source = node.first_attribute("source");
        if (source && source->value_size() > 0)
        {
            tileset.source.assign(source->value(), source->value_size());
            return true;
        }
        return readTilesetBody(node, tileset);
    }

    // What an embedded tileset and a .tsx file have in common.
    bool readTilesetBody(const Node& node, TmxTileset& tileset)
    {
        if (!requireText(node, "name", tileset.name) || !requireInteger(node, "tilewidth", tileset.tileWidth) ||
            !requireInteger(node, "tileheight", tileset.tileHeight) ||
            !optionalInteger(node, "margin", tileset.margin) || !optionalInteger(node, "spacing", tileset.spacing))
            return false;
        const std::string named = "Tileset \"" + tileset.name + "\"";
        if (const auto* size = node.first_attribute("tilerendersize");
            size && std::string_view(size->value()) != "tile")
            return fail(named + " draws its tiles at the grid's size, which the game does not do; set Tile Render "
                                "Size to Tile Size in the tileset's properties");
        if (tileset.margin < 0 || tileset.spacing < 0)
            return fail(named + " has a negative margin or spacing: " + std::to_string(tileset.margin) + ", " +
                        std::to_string(tileset.spacing));
        if (const Node* offset = node.first_node("tileoffset"))
            if (!optionalInteger(*offset, "x", tileset.offsetX) || !optionalInteger(*offset, "y", tileset.offsetY))
                return false;
        for (const Node* tile = node.first_node("tile"); tile; tile = tile->next_sibling("tile"))
            if (!readTile(*tile, tileset))
                return false;
        const Node* image = node.first_node("image");
        if (!image)
        {
            // A collection of images: each tile names its own.
            if (tileset.tiles.empty())
                return fail("Element " + describe(node) + " has no \"image\" element");
            return true;
        }
        if (tileset.tileWidth <= 0 || tileset.tileHeight <= 0)
            return fail(named + " has a tile size of " + std::to_string(tileset.tileWidth) + " x " +
                        std::to_string(tileset.tileHeight) + "; give its tiles a positive size in Tiled");
        return requireText(*image, "source", tileset.imageSource) &&
               readTransparentColor(*image, tileset.hasTransparentColor, tileset.transparentColor);
    }

    bool readTile(const Node& node, TmxTileset& tileset)
    {
        if (!spendTile())
            return false;
        TmxTile& tile = tileset.tiles.emplace_back();
        if (!requireInteger(node, "id", tile.id))
            return false;
        if (const Node* image = node.first_node("image"))
            if (!requireText(*image, "source", tile.imageSource))
                return false;
        const Node* animation = node.first_node("animation");
        if (!animation)
            return true;
        for (const Node* frame = animation->first_node("frame"); frame; frame = frame->next_sibling("frame"))
        {
            if (!spendTile())
                return false;
            TmxFrame& read = tile.animation.emplace_back();
            if (!requireInteger(*frame, "tileid", read.tileId) || !requireInteger(*frame, "duration", read.durationMs))
                return false;
            if (read.durationMs < 0 || read.tileId < 0)
                return fail("A frame of tile " + std::to_string(tile.id) + " in tileset \"" + tileset.name +
                            "\" has a negative tile id or duration");
        }
        return true;
    }

    bool spendTile()
    {
        return --tilesLeft >= 0 || fail("The map's tilesets describe more than " + std::to_string(maxTiles) +
                                        " tiles and frames; a tileset needs a few hundred");
    }

    // "ff00ff" or "#ff00ff", as the editor writes an image's "trans".
    bool readTransparentColor(const Node& image, bool& has, std::uint32_t& color)
    {
        const auto* found = image.first_attribute("trans");
        if (!found)
            return true;
        const std::string_view text(found->value(), found->value_size());
        const std::optional<std::uint32_t> read = parseColor(text);
        if (!read || (text.size() > 0 && text.size() != 6 + (text[0] == '#' ? 1u : 0u)))
            return fail("Attribute \"trans\" of " + describe(image) +
                        " is not a colour like ff00ff: " + std::string(text));
        has = true;
        color = *read & 0xffffffu;
        return true;
    }

    // "#RRGGBB" or "#AARRGGBB", the hash optional; RRGGBB is opaque.
    static std::optional<std::uint32_t> parseColor(std::string_view text)
    {
        if (!text.empty() && text[0] == '#')
            text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8)
            return std::nullopt;
        std::uint32_t value = 0;
        for (const char c : text)
        {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0)
                return std::nullopt;
            value = value << 4 | static_cast<std::uint32_t>(digit);
        }
        return text.size() == 6 ? value | 0xff000000u : value;
    }

    // What a group hands down to the layers inside it.
    struct Composed
    {
        float opacity = 1.f;
        bool visible = true;
        std::uint32_t tint = tmxWhite;
        float offsetX = 0.f;
        float offsetY = 0.f;
    };

    static std::uint32_t multiplyColors(std::uint32_t a, std::uint32_t b)
    {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= (((a >> shift) & 0xffu) * ((b >> shift) & 0xffu) / 255u) << shift;
        return result;
    }

    bool optionalFloat(const Node& node, const char* attribute, float& value)
    {
        const auto* found = node.first_attribute(attribute);
        if (!found)
            return true;
        const std::string text(found->value(), found->value_size());
        float read = 0.f;
        if (readFloat(text, read) != NumberText::Read || !std::isfinite(read))
            return fail("Attribute \"" + std::string(attribute) + "\" of " + describe(node) +
                        " is not a number: " + text);
        value = read;
        return true;
    }

    // The element's own opacity, visibility, tint and offset composed with its group's.
    bool compose(const Node& node, const Composed& outer, Composed& composed)
    {
        float opacity = 1.f;
        std::int32_t visible = 1;
        Composed own;
        if (!optionalFloat(node, "opacity", opacity) || !optionalInteger(node, "visible", visible) ||
            !optionalFloat(node, "offsetx", own.offsetX) || !optionalFloat(node, "offsety", own.offsetY))
            return false;
        if (const auto* tint = node.first_attribute("tintcolor"))
        {
            const std::string_view text(tint->value(), tint->value_size());
            const std::optional<std::uint32_t> color = parseColor(text);
            if (!color)
                return fail("Attribute \"tintcolor\" of " + describe(node) +
                            " is not a colour like #ff8040: " + std::string(text));
            own.tint = *color;
        }
        composed.opacity = outer.opacity * std::clamp(opacity, 0.f, 1.f);
        composed.visible = outer.visible && visible != 0;
        composed.tint = multiplyColors(outer.tint, own.tint);
        composed.offsetX = outer.offsetX + own.offsetX;
        composed.offsetY = outer.offsetY + own.offsetY;
        return true;
    }

    // To a layer or an object group.
    template <class Target>
    static void apply(const Composed& composed, Target& target)
    {
        target.opacity = composed.opacity;
        target.visible = composed.visible;
        target.tint = composed.tint;
        target.offsetX = composed.offsetX;
        target.offsetY = composed.offsetY;
    }

    // The layers of the map or a group in document order; a group's own are flattened in.
    bool readLayers(const Node& parent, TmxMap& map, const Composed& outer)
    {
        for (const Node* child = parent.first_node(); child; child = child->next_sibling())
        {
            const std::string_view kind(child->name(), child->name_size());
            if (kind == "objectgroup")
            {
                TmxObjectGroup& group = map.objectGroups.emplace_back();
                Composed composed;
                if (!readObjectGroup(*child, group) || !compose(*child, outer, composed))
                    return false;
                apply(composed, group);
                continue;
            }
            if (kind != "layer" && kind != "group" && kind != "imagelayer")
                continue;
            Composed composed;
            if (!compose(*child, outer, composed))
                return false;
            if (kind == "group")
            {
                // Under the parser's own limit, which the walk shares.
                if (parseStackSpent())
                    return fail("Groups are nested too deeply to read; a map nests a few levels");
                if (!readLayers(*child, map, composed))
                    return false;
                continue;
            }
            TmxLayer& layer = map.layers.emplace_back();
            apply(composed, layer);
            if (!(kind == "layer" ? readLayer(*child, layer) : readImageLayer(*child, layer)))
                return false;
        }
        return true;
    }

    bool readImageLayer(const Node& node, TmxLayer& layer)
    {
        layer.isImageLayer = true;
        optionalText(node, "name", layer.name);
        for (const char* repeat : {"repeatx", "repeaty"})
            if (const auto* found = node.first_attribute(repeat); found && std::string_view(found->value()) != "0")
                return fail("Image layer \"" + layer.name +
                            "\" repeats its image, which the game does not draw; turn off Repeat X and Repeat Y");
        const Node* image = node.first_node("image");
        // The editor saves an image layer without a picture as one without an image element.
        if (!image)
            return true;
        return requireText(*image, "source", layer.imageSource) &&
               readTransparentColor(*image, layer.hasTransparentColor, layer.transparentColor);
    }

    bool readLayer(const Node& node, TmxLayer& layer)
    {
        if (!requireText(node, "name", layer.name) || !requireInteger(node, "width", layer.width) ||
            !requireInteger(node, "height", layer.height))
            return false;
        const Node* data = requireChild(node, "data");
        if (!data)
            return false;
        if (infinite)
            return readChunks(*data, layer);
        if (data->first_node("chunk"))
            return fail(named(layer) + " has chunks, but the map is not infinite; save it again in Tiled");
        return readCells(*data, *data, layer);
    }

    // Reads the cells of layer, sized by its width and height, from holder (the layer's data or
    // one of its chunks) in the encoding that data names.
    bool readCells(const Node& data, const Node& holder, TmxLayer& layer)
    {
        const std::string layerName = named(layer);
        if (layer.width < 0 || layer.height < 0)
            return fail(layerName + " has a negative size: " + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height));
        // Both factors are below 2^31, so the product cannot overflow 64 bits.
        const std::int64_t cells = std::int64_t(layer.width) * layer.height;
        if (!spendCells(layer, cells))
            return false;

        const std::string_view text(holder.value(), holder.value_size());
        // Without an encoding the editor writes one "tile" element per cell; older maps and
        // hand-written ones put bare CSV there.
        std::string_view encoding;
        if (const auto* attribute = data.first_attribute("encoding"))
            encoding = std::string_view(attribute->value(), attribute->value_size());
        if (encoding.empty() && holder.first_node("tile"))
            return readTileElements(holder, layer, cells);
        if (encoding.empty() || encoding == "csv")
            return readCsv(text, layer, cells);
        if (encoding == "base64")
            return readBase64(data, text, layer, cells);
        return fail(layerName + " uses the encoding \"" + std::string(encoding) + "\", which the game does not read; " +
                    formatAdvice);
    }

    bool spendCells(const TmxLayer& layer, std::int64_t cells)
    {
        if (cells > cellsLeft)
            return tooManyCells(layer, "more than the " + std::to_string(cellsLeft) +
                                           (cellsLeft == maxMapCells ? " that a map may hold"
                                                                     : " that the map's other layers leave"));
        cellsLeft -= cells;
        return true;
    }

    struct Chunk
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        TmxLayer cells;
    };

    // An infinite map's layer is a set of chunks, each read like a small layer; where they lie is
    // known once every layer is read (placeChunks).
    bool readChunks(const Node& data, TmxLayer& layer)
    {
        std::vector<Chunk>& chunks = pendingChunks.emplace_back();
        for (const Node* node = data.first_node("chunk"); node; node = node->next_sibling("chunk"))
        {
            Chunk& chunk = chunks.emplace_back();
            std::int32_t x = 0;
            std::int32_t y = 0;
            chunk.cells.name = layer.name;
            if (!requireInteger(*node, "x", x) || !requireInteger(*node, "y", y) ||
                !requireInteger(*node, "width", chunk.cells.width) ||
                !requireInteger(*node, "height", chunk.cells.height) || !readCells(data, *node, chunk.cells))
                return false;
            chunk.x = x;
            chunk.y = y;
        }
        return true;
    }

    // Makes an infinite map the finite one its chunks cover: every layer gets the cells of that
    // rectangle, the chunks written in file order (a later one wins where they overlap, as in the
    // editor), and objects and image layers move with the rectangle's top left to the origin.
    bool placeChunks(TmxMap& map)
    {
        std::int64_t left = 0;
        std::int64_t top = 0;
        std::int64_t right = 0;
        std::int64_t bottom = 0;
        bool any = false;
        for (const auto& chunks : pendingChunks)
            for (const Chunk& chunk : chunks)
            {
                if (chunk.cells.width == 0 || chunk.cells.height == 0)
                    continue;
                const std::int64_t chunkRight = chunk.x + chunk.cells.width;
                const std::int64_t chunkBottom = chunk.y + chunk.cells.height;
                left = any ? std::min(left, chunk.x) : chunk.x;
                top = any ? std::min(top, chunk.y) : chunk.y;
                right = any ? std::max(right, chunkRight) : chunkRight;
                bottom = any ? std::max(bottom, chunkBottom) : chunkBottom;
                any = true;
            }
        const std::int64_t width = right - left;
        const std::int64_t height = bottom - top;
        std::size_t chunked = 0;
        for (TmxLayer& layer : map.layers)
        {
            if (layer.isImageLayer || chunked >= pendingChunks.size())
                continue;
            const std::vector<Chunk>& chunks = pendingChunks[chunked++];
            // Far apart chunks make a rectangle of mostly empty cells; the cap counts them all. Each
            // side is checked first: chunks at opposite ends of the coordinates make sides of
            // 2^32 cells, whose product does not fit in 64 bits.
            if (width > cellsLeft || height > cellsLeft || width * height > cellsLeft)
                return fail(named(layer) + "'s chunks lie so far apart that the map would cover " +
                            std::to_string(width) + " x " + std::to_string(height) + " cells, more than the " +
                            std::to_string(cellsLeft) + " a map may hold; move them together");
            cellsLeft -= width * height;
            layer.width = static_cast<std::int32_t>(width);
            layer.height = static_cast<std::int32_t>(height);
            layer.data.assign(static_cast<std::size_t>(width * height), 0);
            for (const Chunk& chunk : chunks)
                for (std::int64_t row = 0; row < chunk.cells.height; ++row)
                    for (std::int64_t column = 0; column < chunk.cells.width; ++column)
                        layer.data[static_cast<std::size_t>((chunk.y - top + row) * width + chunk.x - left + column)] =
                            chunk.cells.data[static_cast<std::size_t>(row * chunk.cells.width + column)];
        }
        pendingChunks.clear();
        map.width = static_cast<std::int32_t>(width);
        map.height = static_cast<std::int32_t>(height);
        const std::int64_t shiftX = left * map.tileWidth;
        const std::int64_t shiftY = top * map.tileHeight;
        for (TmxLayer& layer : map.layers)
            if (layer.isImageLayer)
            {
                layer.offsetX -= static_cast<float>(shiftX);
                layer.offsetY -= static_cast<float>(shiftY);
            }
        for (TmxObjectGroup& group : map.objectGroups)
            for (TmxObject& object : group.objects)
            {
                const std::int64_t x = object.x - shiftX;
                const std::int64_t y = object.y - shiftY;
                if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
                    return fail("Object \"" + object.name + "\" lies too far from the map's chunks");
                object.x = static_cast<std::int32_t>(x);
                object.y = static_cast<std::int32_t>(y);
            }
        return true;
    }

    bool readCsv(std::string_view text, TmxLayer& layer, std::int64_t cells)
    {
        const std::int64_t unwritten = cells - std::int64_t(text.size() + 1) / 2;
        if (unwritten > spareCellsLeft)
            return tooManyCells(layer, "far more than its data holds");
        if (unwritten > 0)
            spareCellsLeft -= unwritten;
        layer.data.assign(static_cast<std::size_t>(cells), 0);
        return readTileIds(text, layer);
    }

    static std::string named(const TmxLayer& layer) { return "Layer \"" + layer.name + "\""; }

    bool tooManyCells(const TmxLayer& layer, const std::string& why)
    {
        return fail(named(layer) + " has " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                    " cells, " + why);
    }

    bool readBase64(const Node& data, std::string_view text, TmxLayer& layer, std::int64_t cells)
    {
        std::string_view compressionName;
        if (const auto* attribute = data.first_attribute("compression"))
            compressionName = std::string_view(attribute->value(), attribute->value_size());
        const std::optional<TileCompression> compression = compressionNamed(compressionName);
        if (!compression)
            return fail(named(layer) + " uses the compression \"" + std::string(compressionName) +
                        "\", which the game does not read; " + formatAdvice);
        std::string why;
        if (!decodeBase64Tiles(text, *compression, static_cast<std::size_t>(cells), layer.data, why))
            return fail(named(layer) + " " + why);
        return true;
    }

    // The editor's XML format: one "tile" element per cell, its "gid" absent for an empty one.
    bool readTileElements(const Node& data, TmxLayer& layer, std::int64_t cells)
    {
        std::int64_t count = 0;
        for (const Node* tile = data.first_node("tile"); tile; tile = tile->next_sibling("tile"))
            ++count;
        if (count != cells)
            return fail(named(layer) + " holds " + std::to_string(count) + " tile elements where its " +
                        std::to_string(cells) + " cells need " + std::to_string(cells));
        layer.data.assign(static_cast<std::size_t>(cells), 0);
        std::size_t index = 0;
        for (const Node* tile = data.first_node("tile"); tile; tile = tile->next_sibling("tile"), ++index)
            if (const auto* gid = tile->first_attribute("gid"))
                if (!readTileId(layer, std::string_view(gid->value(), gid->value_size()), layer.data[index]))
                    return false;
        return true;
    }

    // Splits at every run of separators; tokens beyond the layer's cells are ignored.
    bool readTileIds(std::string_view text, TmxLayer& layer)
    {
        std::size_t index = 0;
        std::size_t at = 0;
        while (index < layer.data.size())
        {
            while (at < text.size() && isSeparator(text[at]))
                ++at;
            if (at == text.size())
                break;
            const std::size_t begin = at;
            while (at < text.size() && !isSeparator(text[at]))
                ++at;
            if (!readTileId(layer, text.substr(begin, at - begin), layer.data[index++]))
                return false;
        }
        return true;
    }

    // A text without a number is no tile, like atoi's 0; only a value beyond 32 bits is refused.
    bool readTileId(const TmxLayer& layer, std::string_view text, std::uint32_t& gid)
    {
        if (::readTileId(text, gid) == NumberText::OutOfRange)
            return fail("Tile id of layer \"" + layer.name + "\" is out of range: " + std::string(text));
        return true;
    }

    bool readObjectGroup(const Node& node, TmxObjectGroup& group)
    {
        if (!requireText(node, "name", group.name))
            return false;
        std::string order;
        optionalText(node, "draworder", order);
        group.drawInOrder = order == "index";
        for (const Node* child = node.first_node("object"); child; child = child->next_sibling("object"))
        {
            if (--objectsLeft < 0)
                return fail("The map has more than " + std::to_string(maxObjects) +
                            " objects; an arena needs a few dozen");
            if (!readObject(*child, group.objects.emplace_back()))
                return false;
        }
        return true;
    }

    bool readObject(const Node& node, TmxObject& object)
    {
        optionalText(node, "name", object.name);
        if (const auto* template_ = node.first_attribute("template"))
        {
            std::string id;
            optionalText(node, "id", id);
            return fail("Object " + (object.name.empty() ? "with id " + id : "\"" + object.name + "\"") +
                        " uses the template \"" + std::string(template_->value(), template_->value_size()) +
                        "\"; detach it in Tiled (right-click it > Detach) or export with --detach-templates");
        }
        // Tiled 1.9 saves an object's kind as "class".
        optionalText(node, node.first_attribute("type") ? "type" : "class", object.type);
        if (!optionalTileId(node, object.gid) || !requireInteger(node, "x", object.x) ||
            !requireInteger(node, "y", object.y) || !optionalInteger(node, "width", object.width) ||
            !optionalInteger(node, "height", object.height) || !optionalFloat(node, "rotation", object.rotation))
            return false;
        const Node* properties = node.first_node("properties");
        if (!properties)
            return true;
        for (const Node* child = properties->first_node("property"); child; child = child->next_sibling("property"))
        {
            if (--propertiesLeft < 0)
                return fail("The map's objects have more than " + std::to_string(maxProperties) +
                            " properties; an object needs a few");
            TmxProperty& property = object.properties.emplace_back();
            if (!requireText(*child, "name", property.name) || !requireText(*child, "value", property.value))
                return false;
        }
        return true;
    }

    std::string& error;
    bool infinite = false;
    // Per chunked layer, in the order of the map's tile layers.
    std::vector<std::vector<Chunk>> pendingChunks;
    std::int64_t tilesLeft = maxTiles;
    std::int64_t spareCellsLeft = spareCells;
    std::int64_t cellsLeft = maxMapCells;
    std::int64_t objectsLeft = maxObjects;
    std::int64_t propertiesLeft = maxProperties;
};
} // namespace

namespace
{
// Parses buffer as one XML document and hands it to read; every refusal, the parser's included,
// ends up in error.
template <class Read>
bool parseDocument(char* buffer, std::string& error, Read read)
{
    char* text = buffer;
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;

    // Ends the watch over the parse and the walk however they end.
    struct StackWatch
    {
        StackWatch()
        {
            parseStackBase = stackPosition();
            parseStackLimit = parseStackAllowance();
        }
        ~StackWatch() { parseStackBase = 0; }
    };
    try
    {
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->set_allocator(allocateNodes, freeNodes);
        const StackWatch watch;
        document->parse<rapidxml::parse_default>(text);
        TmxReader reader(error);
        return read(reader, *document);
    }
    catch (const NestedTooDeeply&)
    {
        error = "Elements are nested too deeply to read; a map nests a few levels";
    }
    catch (const rapidxml::parse_error& failure)
    {
        error = std::string("Malformed XML: ") + failure.what();
        if (const char* where = failure.where<char>())
            error += " at byte " + std::to_string(where - buffer);
    }
    catch (const std::exception& failure)
    {
        error = std::string("Couldn't parse map: ") + failure.what();
    }
    return false;
}
} // namespace

std::unique_ptr<TmxMap> parseTmx(char* buffer, std::string& error)
{
    auto map = std::make_unique<TmxMap>();
    if (!parseDocument(buffer, error,
                       [&](TmxReader& reader, const Node& document) { return reader.readMap(document, *map); }))
        return nullptr;
    return map;
}

bool parseTsx(char* buffer, TmxTileset& tileset, std::string& error)
{
    return parseDocument(buffer, error, [&](TmxReader& reader, const Node& document) {
        return reader.readTilesetFile(document, tileset);
    });
}
