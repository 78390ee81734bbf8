// Counts every malloc-family call (malloc, calloc, realloc, the aligned forms and operator new,
// which this benchmark binary all replace) per thread, so the drivers' and the music stream's
// threads do not blur the main thread's figure. While a thread attributes its calls, each is
// put down to whoever made it: the game's own code (this binary, SFML, TGUI) or everything else
// (the GL driver, X11, the C and C++ libraries called from there).
#pragma once

#include <cstdint>

namespace bench
{
struct AllocationCounts
{
    std::uint64_t game = 0;
    std::uint64_t others = 0;
    std::uint64_t total() const { return game + others; }
};

// This thread's calls so far; split only while attributing.
AllocationCounts allocationsOnThisThread();
// Attribution looks up the calling code's library; it is switched on around measured frames only.
// Starting it learns the libraries loaded by then.
void attributeAllocations(bool on);
} // namespace bench
