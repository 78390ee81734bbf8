// The C library's additive feedback generator (the one behind glibc's rand), as a value of its
// own: a simulation that owns one can save it, restore it and hash it with the rest of its
// state, and two of them never disturb each other. Seed 1 draws exactly what a program that
// never seeds rand draws.
#pragma once

#include <array>
#include <cstdint>

class RandomGenerator
{
public:
    // Plain data, saved and restored as it is.
    struct State
    {
        std::array<std::uint32_t, 34> ring; // the last 34 values of the sequence
        std::uint32_t position;             // where the next one goes
    };

    explicit RandomGenerator(std::uint32_t seed = 1) : state(&own) { reseed(seed); }
    // Draws on state kept elsewhere (a simulation's state arena), which must outlive it.
    RandomGenerator(State& storage, std::uint32_t seed) : state(&storage) { reseed(seed); }
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    void reseed(std::uint32_t seed);
    // 0 ... 2^31 - 1, as rand.
    int next();

    const State& getState() const { return *state; }
    void setState(const State& value);

private:
    State own{};
    State* state;
};
