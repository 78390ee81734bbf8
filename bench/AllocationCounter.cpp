/*
 * Replaces the process's allocation functions with versions that count each call in a per-thread
 * tally and then hand the request to glibc's own allocator. Each entry point captures its return
 * address and passes it to a shared counting step, which files the call under the game or the
 * others. That choice needs a sorted table of loaded code ranges, which is rebuilt whenever
 * attribution is switched on. Callers read the tally before and after a stretch of work and
 * subtract.
 */
#include "AllocationCounter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>
#include <vector>

// Calling these glibc entry points directly keeps one request from being counted twice, as
// operator new would be if it went through the malloc below.
extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* memory, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace
{
thread_local bench::AllocationCounts counts;
thread_local bool attributing = false;

// The executable code of every loaded object, marked by whether it is the game's own.
struct CodeRange
{
    std::uintptr_t begin;
    std::uintptr_t end;
    bool game;
};
std::vector<CodeRange>& ranges()
{
    // Built on first use; an empty vector allocates nothing, so reaching it from inside an
    // allocation does not lead back into count.
    static std::vector<CodeRange> table;
    return table;
}

bool isGameLibrary(const char* name)
{
    // The executable itself, with the game's own widget module linked in, has an empty name.
    return name[0] == '\0' || std::strstr(name, "libsfml-");
}

int collectRange(dl_phdr_info* info, std::size_t, void* data)
{
    auto& table = *static_cast<std::vector<CodeRange>*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        // Program headers hold addresses relative to the object's load base, while return
        // addresses are absolute, so the base is added.
        const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        table.push_back({begin, begin + header.p_memsz, isGameLibrary(info->dlpi_name)});
    }
    // Any non-zero value would end dl_iterate_phdr before the remaining objects were seen.
    return 0;
}

void count(const void* caller)
{
    // Without attribution the lookup is skipped, yet total() still includes the call.
    if (!attributing)
    {
        ++counts.others;
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    const auto& table = ranges();
    // Finds the first range beginning after the address, so the one before it is the only
    // candidate. With ranges 100-200 and 300-400, address 250 finds 300, steps back to 100-200,
    // fails the end test and counts as others.
    const auto range = std::upper_bound(table.begin(), table.end(), address,
                                        [](std::uintptr_t value, const CodeRange& r) { return value < r.begin; });
    const bool game = range != table.begin() && address < std::prev(range)->end && std::prev(range)->game;
    ++(game ? counts.game : counts.others);
}

[[noreturn]] void outOfMemory()
{
    std::fputs("torvane_bench: out of memory\n", stderr);
    std::abort();
}

void* allocate(std::size_t size, const void* caller)
{
    count(caller);
    // operator new must return a non-null pointer even for zero bytes, so one byte is requested
    // and null can only mean failure.
    if (void* memory = __libc_malloc(size == 0 ? 1 : size))
        return memory;
    outOfMemory();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, const void* caller)
{
    count(caller);
    // Small alignments are raised to pointer size: 4 becomes 8 on a 64-bit build.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (void* memory = __libc_memalign(align, size == 0 ? 1 : size))
        return memory;
    outOfMemory();
}
} // namespace

bench::AllocationCounts bench::allocationsOnThisThread() { return counts; }

void bench::attributeAllocations(bool on)
{
    if (on)
    {
        // Built outside any allocation: the table's own growth is counted like any other call.
        attributing = false;
        std::vector<CodeRange> table;
        dl_iterate_phdr(collectRange, &table);
        // count's binary search relies on this order.
        std::sort(table.begin(), table.end(), [](const CodeRange& a, const CodeRange& b) { return a.begin < b.begin; });
        ranges().swap(table);
    }
    attributing = on;
}

// A macro, because the address must be taken in the replaced function itself; inside a helper
// function it could point back into this binary.
#define CALLER __builtin_return_address(0)

extern "C"
{
    void* malloc(std::size_t size)
    {
        count(CALLER);
        return __libc_malloc(size);
    }
    void* calloc(std::size_t number, std::size_t size)
    {
        count(CALLER);
        return __libc_calloc(number, size);
    }
    void* realloc(void* memory, std::size_t size)
    {
        count(CALLER);
        return __libc_realloc(memory, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        count(CALLER);
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        count(CALLER);
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
    {
        count(CALLER);
        // Accepts multiples of the pointer size that are powers of two: 24 passes the first test
        // with 8-byte pointers, but 24 & 23 is 16, so it is refused. The call has been counted by
        // then, and *memory stays untouched.
        if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
            return 22; // EINVAL
        void* result = __libc_memalign(alignment, size);
        // A null result for zero bytes is not a failure and is passed on.
        if (!result && size != 0)
            return 12; // ENOMEM
        *memory = result;
        return 0;
    }
}

void* operator new(std::size_t size) { return allocate(size, CALLER); }
void* operator new[](std::size_t size) { return allocate(size, CALLER); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, CALLER); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, CALLER); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment, CALLER); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment, CALLER); }
// free is not replaced, and it matches the __libc_ functions that supplied the memory, aligned
// blocks included, so every form of delete can end here.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
