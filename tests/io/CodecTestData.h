// Inputs for the codec tests: data that compresses badly, well, and like real content.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace codectest {

using Bytes = std::vector<unsigned char>;

inline Bytes RandomBytes(size_t n, uint32_t seed = 1)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

// Long runs of a few values: the dictionary fills with ever longer strings.
inline Bytes RunBytes(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i / 97) % 3);
    return b;
}

// Words from a small vocabulary, like INI text or scripts.
inline Bytes TextBytes(size_t n, uint32_t seed = 2)
{
    static const char* words[] = {"Game", "\\", "Title", "=", "Vell", "level ", "score ", "\r\n", "<Sound>", "0x1F"};
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        std::string w = words[rng() % 10];
        b.insert(b.end(), w.begin(), w.end());
    }
    b.resize(n);
    return b;
}

// An 8-bit picture: smooth gradients with a little noise.
inline Bytes ImageBytes(size_t n, uint32_t seed = 3)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i % 208) / 8 + (i / 208) / 16 + (rng() % 4 == 0 ? 1 : 0));
    return b;
}

}  // namespace codectest
