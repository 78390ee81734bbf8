// Walks a RapidXml document of a TMX file into a TmxMap. RapidXml reports malformed XML by
// throwing; that is caught here, at the edge, and turned into an error text like every other
// refusal, so nothing escapes to the loader.
#include "resources/TmxMap.hpp"

#include "resources/NumberText.hpp"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <exception>
#include <string_view>

namespace
{
using Node = rapidxml::xml_node<char>;

// A layer may hold fewer tokens than cells (the missing ones are empty), but not so many
// fewer that a few bytes of file could make us allocate gigabytes: each token needs at least
// two characters, and beyond that we allow this many unwritten cells (a 256 x 256 layer).
constexpr std::int64_t spareCells = 1 << 16;

// RapidXml parses child elements recursively, so a file nested deeply enough overflows the
// stack before it can report anything. Real maps nest a handful of levels.
constexpr int maxNesting = 1000;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; }

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Whether the elements of an XML text nest deeper than limit, as a quick scan sees it: start
// tags open a level unless they close themselves, end tags close one, and comments, CDATA,
// declarations and quoted attribute values are stepped over. Where the text is malformed the
// scan stops, since the parser will refuse the text at or before that point.
bool nestsDeeperThan(const char* text, int limit)
{
    int depth = 0;
    for (const char* at = std::strchr(text, '<'); at; at = std::strchr(at, '<'))
    {
        ++at;
        if (*at == '/')
        {
            if (--depth < 0)
                return false;
            continue;
        }
        if (*at == '!' || *at == '?')
        {
            const char* end = startsWith(at, "!--")        ? std::strstr(at, "-->")
                              : startsWith(at, "![CDATA[") ? std::strstr(at, "]]>")
                              : *at == '?'                 ? std::strstr(at, "?>")
                                                           : std::strchr(at, '>');
            if (!end)
                return false;
            at = end;
            continue;
        }
        char quote = 0;
        const char* end = at;
        for (; *end && (quote || *end != '>'); ++end)
            if (quote ? *end == quote : (*end == '"' || *end == '\''))
                quote = quote ? 0 : *end;
        if (!*end)
            return false;
        if (end[-1] != '/' && ++depth > limit)
            return true;
        at = end;
    }
    return false;
}

class TmxReader
{
public:
    explicit TmxReader(std::string& error) : error(error) {}

    bool readMap(const Node& document, TmxMap& map)
    {
        const Node* node = document.first_node("map");
        if (!node)
            return fail("No \"map\" element");
        if (!requireInteger(*node, "width", map.width) || !requireInteger(*node, "height", map.height) ||
            !requireInteger(*node, "tilewidth", map.tileWidth) || !requireInteger(*node, "tileheight", map.tileHeight))
            return false;

        for (const Node* child = node->first_node("tileset"); child; child = child->next_sibling("tileset"))
            if (!readTileset(*child, map.tilesets.emplace_back()))
                return false;
        for (const Node* child = node->first_node("layer"); child; child = child->next_sibling("layer"))
            if (!readLayer(*child, map.layers.emplace_back()))
                return false;
        for (const Node* child = node->first_node("objectgroup"); child; child = child->next_sibling("objectgroup"))
            if (!readObjectGroup(*child, map.objectGroups.emplace_back()))
                return false;
        return true;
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

    const Node* requireChild(const Node& node, const char* name)
    {
        const Node* child = node.first_node(name);
        if (!child)
            fail("Element " + describe(node) + " has no \"" + name + "\" element");
        return child;
    }

    bool readTileset(const Node& node, TmxTileset& tileset)
    {
        if (!requireInteger(node, "firstgid", tileset.firstGid) || !requireText(node, "name", tileset.name) ||
            !requireInteger(node, "tilewidth", tileset.tileWidth) || !requireInteger(node, "tileheight", tileset.tileHeight))
            return false;
        const Node* image = requireChild(node, "image");
        return image && requireText(*image, "source", tileset.imageSource);
    }

    bool readLayer(const Node& node, TmxLayer& layer)
    {
        if (!requireText(node, "name", layer.name) || !requireInteger(node, "width", layer.width) ||
            !requireInteger(node, "height", layer.height))
            return false;
        const Node* data = requireChild(node, "data");
        if (!data)
            return false;

        const std::string_view text(data->value(), data->value_size());
        if (layer.width < 0 || layer.height < 0)
            return fail("Layer \"" + layer.name + "\" has a negative size: " + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height));
        // Both factors are below 2^31, so the product cannot overflow 64 bits.
        const std::int64_t cells = std::int64_t(layer.width) * layer.height;
        if (cells > std::int64_t(text.size() + 1) / 2 + spareCells)
            return fail("Layer \"" + layer.name + "\" has " + std::to_string(layer.width) + " x " +
                        std::to_string(layer.height) + " cells, far more than its data holds");
        layer.data.assign(static_cast<std::size_t>(cells), 0);
        return readTileIds(text, layer);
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
            const std::string_view token = text.substr(begin, at - begin);
            std::int32_t id = 0;
            if (readInteger(token, id) == NumberText::OutOfRange)
                return fail("Tile id of layer \"" + layer.name + "\" is out of range: " + std::string(token));
            layer.data[index++] = id;
        }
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
            if (!readObject(*child, group.objects.emplace_back()))
                return false;
        return true;
    }

    bool readObject(const Node& node, TmxObject& object)
    {
        optionalText(node, "name", object.name);
        optionalText(node, "type", object.type);
        if (!optionalInteger(node, "gid", object.gid) || !requireInteger(node, "x", object.x) ||
            !requireInteger(node, "y", object.y) || !optionalInteger(node, "width", object.width) ||
            !optionalInteger(node, "height", object.height))
            return false;
        const Node* properties = node.first_node("properties");
        if (!properties)
            return true;
        for (const Node* child = properties->first_node("property"); child; child = child->next_sibling("property"))
        {
            TmxProperty& property = object.properties.emplace_back();
            if (!requireText(*child, "name", property.name) || !requireText(*child, "value", property.value))
                return false;
        }
        return true;
    }

    std::string& error;
};
} // namespace

std::unique_ptr<TmxMap> parseTmx(char* buffer, std::string& error)
{
    char* text = buffer;
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;

    if (nestsDeeperThan(text, maxNesting))
    {
        error = "Elements are nested more than " + std::to_string(maxNesting) + " levels deep";
        return nullptr;
    }
    auto map = std::make_unique<TmxMap>();
    try
    {
        // The document carries a sizeable static pool; keep it off the stack.
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_default>(text);
        if (!TmxReader(error).readMap(*document, *map))
            return nullptr;
    }
    catch (const rapidxml::parse_error& failure)
    {
        error = std::string("Malformed XML: ") + failure.what();
        if (const char* where = failure.where<char>())
            error += " at byte " + std::to_string(where - buffer);
        return nullptr;
    }
    catch (const std::exception& failure)
    {
        error = std::string("Couldn't parse map: ") + failure.what();
        return nullptr;
    }
    return map;
}
