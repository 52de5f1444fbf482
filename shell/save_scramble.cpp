// The save file's check value and XOR chain.
#include "shell/save_scramble.h"

// Guards stored save data with a seeded byte-sum check value and an in-place XOR chain, which the
// decoder undoes when given the encoder's key.
uint32_t ComputeSaveChecksum(const uint8_t* bytes, uint32_t n, uint32_t seed) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += bytes[i];
    const uint32_t factor = (seed ? seed : kSaveCheckDefaultSeed) + kSaveCheckAddend;
    return sum * factor;
}

void EncodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n) {
    uint8_t c = key;
    for (uint32_t i = 0; i < n; ++i) {
        c ^= bytes[i];
        bytes[i] = c;
    }
}

void DecodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n) {
    if (n == 0) return;
    // Runs from the end so that bytes[i - 1] is still encoded when it is used.
    for (uint32_t i = n - 1; i >= 1; --i) bytes[i] ^= bytes[i - 1];
    bytes[0] ^= key;
}
