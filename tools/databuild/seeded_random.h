#pragma once

#include <cstdint>

namespace velmora::databuild {

// A small deterministic random sequence (splitmix64): the same seed gives the same numbers on
// every build and every machine, so generated decorations never change between builds.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    // A number in [0, 1).
    double next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(1ull << 53);
    }
    // A number in [low, high).
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint64_t state_;
};

} // namespace velmora::databuild
