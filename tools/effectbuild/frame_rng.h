#pragma once

#include <cstdint>

namespace velmora::effectbuild {

// A small random source whose sequence is fixed by its seed on every compiler and library
// (the standard distributions are not), so effect frames are the same bytes on every build.
class FrameRng {
public:
    explicit FrameRng(std::uint64_t seed) : state_(seed) {}
    // A source for item `index` of a stream seeded with `seed`: items draw independently of
    // how many draws the others made.
    static FrameRng for_item(std::uint64_t seed, std::uint64_t index) { return FrameRng(mix(seed ^ mix(index + 1))); }

    std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform in 0 .. n - 1; 0 when n < 1.
    int below(int n) { return n < 1 ? 0 : int(next() % std::uint64_t(n)); }

private:
    // splitmix64's finaliser.
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

} // namespace velmora::effectbuild
