// The plain state of one simulation, kept together, as a physics world keeps its bodies: the
// positions, velocities, timers and scores of the things a simulation changes live in this
// block rather than in the things themselves. Saving the simulation is copying the block,
// restoring it is copying it back, and hashing it reads memory in order, however many things
// there are. Room is handed out from chunks whose addresses never move, in the order asked
// for, and is zeroed first: a piece of state is plain data with no padding, so the same state
// is always the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

class StateArena
{
public:
    StateArena() = default;
    StateArena(const StateArena&) = delete;
    StateArena& operator=(const StateArena&) = delete;

    // Room for one T, set to initial; it stays where it is for as long as the arena. The owner
    // and the part name a stretch of bytes when two states are compared.
    template <class T>
    T& make(const T& initial, std::string owner, const char* part)
    {
        static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                      "state is plain data");
        static_assert(alignof(T) <= alignment, "state is aligned to at most 8 bytes");
        void* room = allocate(sizeof(T), std::move(owner), part);
        return *new (room) T(initial);
    }

    // The bytes of all the state, in the order it was made.
    std::size_t size() const { return total; }
    void save(std::vector<unsigned char>& bytes) const;
    // Only bytes saved from this arena since its last make fit; false, state unchanged, when
    // the size differs.
    bool load(const std::vector<unsigned char>& bytes);
    std::uint64_t hash() const;

    // Where a piece of state made here sits in the saved bytes.
    std::size_t offsetOf(const void* address) const;
    // "owner: part (byte n)" for the part that holds the byte.
    std::string describe(std::size_t offset) const;
    // The first byte at which the state and the saved bytes differ (where the shorter ends when
    // only their sizes do); noDifference when they are the same.
    std::size_t firstDifference(const std::vector<unsigned char>& bytes) const;
    static constexpr std::size_t noDifference = ~std::size_t(0);

    static constexpr std::size_t alignment = 8;
    static constexpr std::size_t chunkSize = 64 * 1024;

private:
    struct Chunk
    {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0;
        std::size_t start = 0; // its first byte's offset in the saved bytes
    };
    struct Part
    {
        std::size_t offset;
        std::string owner;
        const char* name;
    };

    void* allocate(std::size_t size, std::string owner, const char* part);

    std::vector<Chunk> chunks;
    std::vector<Part> parts;
    std::size_t total = 0;
};
