/*
 * Hashes a buffer in 32-byte blocks spread over four 64-bit lanes, joins the lanes, then adds the
 * length and folds in the leftover bytes before a final mix. Inputs under 32 bytes skip the lanes
 * and start from the seed alone. Changing a constant, a rotation or the order of steps changes the
 * resulting hashes.
 */
#include "base/Hash.hpp"

#include <cstring>

namespace
{
constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t load64(const unsigned char* bytes)
{
    std::uint64_t value;
    // Copied rather than read through a cast pointer, because the address may not be aligned.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint32_t load32(const unsigned char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint64_t round(std::uint64_t lane, std::uint64_t input)
{
    lane += input * prime2;
    return rotate(lane, 31) * prime1;
}

std::uint64_t merge(std::uint64_t hash, std::uint64_t lane)
{
    hash ^= round(0, lane);
    return hash * prime1 + prime4;
}
} // namespace

std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    const unsigned char* const end = bytes + size;
    std::uint64_t hash;
    if (size >= 32)
    {
        std::uint64_t lanes[4] = {seed + prime1 + prime2, seed + prime2, seed, seed - prime1};
        for (; end - bytes >= 32; bytes += 32)
            for (int lane = 0; lane < 4; ++lane)
                lanes[lane] = round(lanes[lane], load64(bytes + 8 * lane));
        hash = rotate(lanes[0], 1) + rotate(lanes[1], 7) + rotate(lanes[2], 12) + rotate(lanes[3], 18);
        for (const std::uint64_t lane : lanes)
            hash = merge(hash, lane);
    }
    else
        hash = seed + prime5;
    hash += static_cast<std::uint64_t>(size);
    // At most 31 bytes are left here. A size of 47 leaves 15 after one block: one step of 8, one
    // of 4 and three single bytes.
    for (; end - bytes >= 8; bytes += 8)
        hash = rotate(hash ^ round(0, load64(bytes)), 27) * prime1 + prime4;
    if (end - bytes >= 4)
    {
        hash = rotate(hash ^ (load32(bytes) * prime1), 23) * prime2 + prime3;
        bytes += 4;
    }
    for (; bytes < end; ++bytes)
        hash = rotate(hash ^ (*bytes * prime5), 11) * prime1;
    // The final mix spreads every input bit over the whole hash.
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    hash ^= hash >> 32;
    return hash;
}
