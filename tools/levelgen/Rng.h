#pragma once
// A small seeded generator with its own integer mapping, so that the same
// seed gives the same levels with any standard library.

#include <cstdint>
#include <vector>

namespace levelgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}

    uint64_t next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi], both included.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % uint64_t(hi - lo + 1)); }
    // True with probability percent / 100.
    bool chance(int percent) { return range(0, 99) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[size_t(range(0, int(v.size()) - 1))];
    }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(range(0, int(i) - 1))]);
    }

private:
    uint64_t _state;
};

} // namespace levelgen
