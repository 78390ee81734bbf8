#include "base/Hash.hpp"

#include <cstring>

namespace
{
constexpr std::uint64_t secret0 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t secret1 = 0xe7037ed1a0b428dbULL;
constexpr std::uint64_t secret2 = 0x8ebc6af09c88c6e3ULL;
constexpr std::uint64_t secret3 = 0x589965cc75374cc3ULL;

// The full product of two words, its halves folded together.
std::uint64_t fold(std::uint64_t a, std::uint64_t b)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t load64(const unsigned char* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint64_t load32(const unsigned char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// One to three bytes, each of them counted.
std::uint64_t loadFew(const unsigned char* bytes, std::size_t size)
{
    return (static_cast<std::uint64_t>(bytes[0]) << 16) | (static_cast<std::uint64_t>(bytes[size >> 1]) << 8) |
           bytes[size - 1];
}
} // namespace

std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    seed ^= fold(seed ^ secret0, secret1);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (size <= 16)
    {
        if (size >= 4)
        {
            const std::size_t middle = (size >> 3) << 2;
            a = (load32(bytes) << 32) | load32(bytes + middle);
            b = (load32(bytes + size - 4) << 32) | load32(bytes + size - 4 - middle);
        }
        else if (size > 0)
            a = loadFew(bytes, size);
    }
    else
    {
        std::size_t left = size;
        if (left > 48)
        {
            std::uint64_t lane1 = seed;
            std::uint64_t lane2 = seed;
            for (; left > 48; left -= 48, bytes += 48)
            {
                seed = fold(load64(bytes) ^ secret1, load64(bytes + 8) ^ seed);
                lane1 = fold(load64(bytes + 16) ^ secret2, load64(bytes + 24) ^ lane1);
                lane2 = fold(load64(bytes + 32) ^ secret3, load64(bytes + 40) ^ lane2);
            }
            seed ^= lane1 ^ lane2;
        }
        for (; left > 16; left -= 16, bytes += 16)
            seed = fold(load64(bytes) ^ secret1, load64(bytes + 8) ^ seed);
        // The last 16 bytes, which may overlap the ones before.
        a = load64(bytes + left - 16);
        b = load64(bytes + left - 8);
    }
    a ^= secret1;
    b ^= seed;
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return fold(static_cast<std::uint64_t>(product) ^ secret0 ^ size,
                static_cast<std::uint64_t>(product >> 64) ^ secret1);
}
