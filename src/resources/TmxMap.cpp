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

// Real maps nest a handful of levels; this is thousands, and far below the smallest stack a
// thread gets (sanitizers make each level several times larger).
constexpr std::uintptr_t maxParseStack = 1 << 20;

struct NestedTooDeeply
{
};

// Where the stack stood when the current parse began; 0 outside a parse.
thread_local std::uintptr_t parseStackBase = 0;

// The frame's own address, not a local's: sanitizers may move locals off the stack.
std::uintptr_t stackPosition() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

void* allocateNodes(std::size_t size)
{
    const std::uintptr_t here = stackPosition();
    const std::uintptr_t used = parseStackBase > here ? parseStackBase - here : here - parseStackBase;
    if (parseStackBase != 0 && used > maxParseStack)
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

        for (const Node* child = node->first_node("tileset"); child; child = child->next_sibling("tileset"))
            if (!readTileset(*child, map.tilesets.emplace_back()))
                return false;
        for (const Node* child = node->first_node("layer"); child; child = child->next_sibling("layer"))
            if (!readLayer(*child, map.layers.emplace_back(), infinite != 0))
                return false;
        for (const Node* child = node->first_node("objectgroup"); child; child = child->next_sibling("objectgroup"))
            if (!readObjectGroup(*child, map.objectGroups.emplace_back()))
                return false;
        return true;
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
            !requireInteger(node, "tileheight", tileset.tileHeight))
            return false;
        const Node* image = requireChild(node, "image");
        return image && requireText(*image, "source", tileset.imageSource);
    }

    bool readLayer(const Node& node, TmxLayer& layer, bool infinite)
    {
        if (!requireText(node, "name", layer.name) || !requireInteger(node, "width", layer.width) ||
            !requireInteger(node, "height", layer.height))
            return false;
        const Node* data = requireChild(node, "data");
        if (!data)
            return false;
        const std::string layerName = named(layer);
        if (infinite || data->first_node("chunk"))
            return fail(layerName + " uses an infinite map; turn off Map > Map Properties > Infinite");
        if (layer.width < 0 || layer.height < 0)
            return fail(layerName + " has a negative size: " + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height));
        // Both factors are below 2^31, so the product cannot overflow 64 bits.
        const std::int64_t cells = std::int64_t(layer.width) * layer.height;
        if (cells > cellsLeft)
            return tooManyCells(layer, "more than the " + std::to_string(cellsLeft) +
                                           (cellsLeft == maxMapCells ? " that a map may hold"
                                                                     : " that the map's other layers leave"));
        cellsLeft -= cells;

        const std::string_view text(data->value(), data->value_size());
        // Without an encoding the editor writes one "tile" element per cell; older maps and
        // hand-written ones put bare CSV there.
        std::string_view encoding;
        if (const auto* attribute = data->first_attribute("encoding"))
            encoding = std::string_view(attribute->value(), attribute->value_size());
        if (encoding.empty() && data->first_node("tile"))
            return readTileElements(*data, layer, cells);
        if (encoding.empty() || encoding == "csv")
            return readCsv(text, layer, cells);
        if (encoding == "base64")
            return readBase64(*data, text, layer, cells);
        return fail(layerName + " uses the encoding \"" + std::string(encoding) + "\", which the game does not read; " +
                    formatAdvice);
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
        std::int32_t visible = 1;
        if (!optionalInteger(node, "visible", visible))
            return false;
        group.visible = visible != 0;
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
            !optionalInteger(node, "height", object.height))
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

    // Ends the parse's watch however the parse ends.
    struct StackWatch
    {
        StackWatch() { parseStackBase = stackPosition(); }
        ~StackWatch() { parseStackBase = 0; }
    };
    try
    {
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->set_allocator(allocateNodes, freeNodes);
        {
            const StackWatch watch;
            document->parse<rapidxml::parse_default>(text);
        }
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
