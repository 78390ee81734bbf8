/*
 * Appends state bytes to a buffer kept stretched to its capacity, with written marking the real
 * end until the destructor trims the rest, and names the part where two saved states first differ.
 */
#include "base/StateBuffer.hpp"

#include <algorithm>

StateWriter::StateWriter(std::vector<unsigned char>& bytes) : bytes(bytes), written(bytes.size())
{
    bytes.resize(bytes.capacity());
}

StateWriter::~StateWriter() { bytes.resize(written); }

void StateWriter::grow(std::size_t size)
{
    // The second term makes the write fit even from empty: 0 bytes and a 4-byte write give 4100.
    bytes.resize(std::max<std::size_t>(2 * bytes.size(), written + size + 4096));
}

void StateWriter::beginObject(const std::string& name)
{
    if (parts)
        object = name;
}

void StateWriter::beginPart(const char* name)
{
    if (parts)
        parts->push_back({written, object.empty() ? std::string(name) : object + ": " + name});
}

std::string firstDifference(const std::vector<unsigned char>& first, const std::vector<unsigned char>& second,
                            const std::vector<StateWriter::Part>& parts)
{
    const std::size_t common = std::min(first.size(), second.size());
    const auto mismatch = std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(common),
                                        second.begin());
    // When one state is the beginning of the other, this is the shorter length.
    const auto offset = static_cast<std::size_t>(mismatch.first - first.begin());
    if (offset == common && first.size() == second.size())
        return {};
    // The last part that begins at or before the byte.
    const auto after = std::upper_bound(parts.begin(), parts.end(), offset,
                                        [](std::size_t at, const StateWriter::Part& part) { return at < part.offset; });
    // With parts at 0, 16 and 40, byte 20 puts after at 40, so the part at 16 is named.
    const std::string name = after == parts.begin() ? std::string("the start") : std::prev(after)->name;
    return name + " (byte " + std::to_string(offset) + ")";
}
