/*
 * Hands out room from the last chunk, opening another when needed, and numbers the bytes in one
 * run of offsets across the chunks. Saving, loading, hashing and comparing all walk the chunks in
 * that order, so an offset means the same byte in each of them. The parts list, ascending by
 * offset, turns a byte back into a name.
 */
#include "objects/StateArena.hpp"

#include "base/Hash.hpp"

#include <algorithm>
#include <cstring>

void* StateArena::allocate(std::size_t size, std::string owner, const char* part)
{
    // Rounds up to a multiple of 8: 12 bytes take (12 + 7) / 8 * 8 = 16.
    const std::size_t padded = (size + alignment - 1) / alignment * alignment;
    if (chunks.empty() || chunkSize - chunks.back().used < padded)
    {
        Chunk chunk;
        // A piece larger than a chunk gets a chunk of its own size.
        chunk.bytes = std::make_unique<unsigned char[]>(std::max(chunkSize, padded));
        // The unused tail of the chunk before is not counted: if that one closed with 65000 bytes
        // used as the first, this one starts at 65000.
        chunk.start = total;
        chunks.push_back(std::move(chunk));
    }
    // Taken only after the push, which may move the Chunk entries; the byte buffers they own stay
    // put.
    Chunk& chunk = chunks.back();
    unsigned char* const room = chunk.bytes.get() + chunk.used;
    parts.push_back({total, std::move(owner), part});
    // The padding counts as used, so the next piece starts aligned and the offsets match the saved
    // bytes.
    chunk.used += padded;
    total += padded;
    return room;
}

void StateArena::save(std::vector<unsigned char>& bytes) const
{
    bytes.resize(total);
    for (const Chunk& chunk : chunks)
        std::memcpy(bytes.data() + chunk.start, chunk.bytes.get(), chunk.used);
}

bool StateArena::load(const std::vector<unsigned char>& bytes)
{
    // The size is all that is checked; the contents are taken as they come.
    if (bytes.size() != total)
        return false;
    for (const Chunk& chunk : chunks)
        std::memcpy(chunk.bytes.get(), bytes.data() + chunk.start, chunk.used);
    return true;
}

std::uint64_t StateArena::hash() const
{
    // Chunk by chunk, each seeded with the hash so far.
    std::uint64_t hash = total;
    for (const Chunk& chunk : chunks)
        hash = hashBytes(chunk.bytes.get(), chunk.used, hash);
    return hash;
}

std::size_t StateArena::offsetOf(const void* address) const
{
    const auto* byte = static_cast<const unsigned char*>(address);
    for (const Chunk& chunk : chunks)
        if (byte >= chunk.bytes.get() && byte < chunk.bytes.get() + chunk.used)
            return chunk.start + static_cast<std::size_t>(byte - chunk.bytes.get());
    return total;
}

std::string StateArena::describe(std::size_t offset) const
{
    // Finds the first part starting beyond the offset, then steps back one. With parts at 0, 8 and
    // 24, byte 10 finds 24 and so names the part at 8.
    const auto after = std::upper_bound(parts.begin(), parts.end(), offset,
                                        [](std::size_t at, const Part& part) { return at < part.offset; });
    if (after == parts.begin())
        return "nothing (byte " + std::to_string(offset) + ")";
    const Part& part = *std::prev(after);
    return (part.owner.empty() ? std::string() : part.owner + ": ") + part.name + " (byte " + std::to_string(offset) +
           ")";
}

std::size_t StateArena::firstDifference(const std::vector<unsigned char>& bytes) const
{
    for (const Chunk& chunk : chunks)
    {
        // Limits the comparison to what the saved bytes still hold for this chunk.
        const std::size_t available = bytes.size() > chunk.start ? bytes.size() - chunk.start : 0;
        const std::size_t common = std::min(chunk.used, available);
        const unsigned char* const mine = chunk.bytes.get();
        const unsigned char* const theirs = bytes.data() + chunk.start;
        const auto differs = std::mismatch(mine, mine + common, theirs);
        if (differs.first != mine + common)
            return chunk.start + static_cast<std::size_t>(differs.first - mine);
        // All the bytes present matched but ran out here, so the difference is where they end.
        if (common < chunk.used)
            return chunk.start + common;
    }
    // Every chunk matched in full, so a differing size means extra bytes at the end, and the
    // answer is total.
    return bytes.size() == total ? noDifference : std::min(bytes.size(), total);
}
