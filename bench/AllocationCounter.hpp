// Counts heap allocations made through operator new, which this benchmark binary replaces.
// Each thread counts its own, so the drivers' and the music stream's threads do not blur the
// main thread's figure.
#pragma once

#include <cstdint>

namespace bench
{
std::uint64_t allocationsOnThisThread();
}
