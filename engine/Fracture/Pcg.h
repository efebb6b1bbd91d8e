#pragma once

// Internal to engine/Fracture: a small seeded generator (PCG32) so fracture and explosion
// results depend only on their own seed, not on other users of the game's random source.

#include <cstdint>

namespace Engine::FractureDetail {

class Pcg {
public:
    explicit Pcg(std::uint64_t seed, std::uint64_t stream = 54u) : increment_((stream << 1u) | 1u) {
        Next();
        state_ += seed;
        Next();
    }
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + increment_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    double Unit() { return Next() * (1.0 / 4294967296.0); }
    double Range(double min, double max) { return min + (max - min) * Unit(); }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_;
};

// Mixes a seed with a number (a fragment index, a depth) into a new seed.
inline std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t value) {
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ (value * 0x9E3779B97F4A7C15ull);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<std::uint32_t>(x);
}

}  // namespace Engine::FractureDetail
