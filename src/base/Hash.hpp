// A fast 64-bit hash of bytes, for checking that two states or two files are the same: three
// independent lanes, each folding 16 bytes into one wide multiply, so a long buffer hashes at
// close to memory speed. Not for secrets; the same bytes give the same hash on every machine
// of the same byte order.
#pragma once

#include <cstddef>
#include <cstdint>

std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);
