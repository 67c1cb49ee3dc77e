#pragma once
// UtilsExtend, random theme: uniform numbers from the engine's shared
// generator (Random), random 64-bit ids and random Chinese personal names.
// Main thread only, like Random itself.

#include <cstdint>
#include <string>

namespace vexora::UtilsExtend {

// Uniform in [min, max], both ends included.
float RandomRange(float min, float max);
// Uniform in [min, max): max excluded; RandomRange(n, n) is n.
int RandomRange(int min, int max);

// A random id from a new version-4 GUID: its first eight bytes in the
// GUID's standard byte order (the first three fields little-endian) read
// as one little-endian 64-bit integer. The version lands in the top four
// bits, so every id has 0100 there followed by 60 random bits: it lies in
// 2^62 … 2^62 + 2^60 − 1. The bytes come from the operating system's
// random source, not from the shared generator.
std::int64_t UUID();

// A surname followed, without a separator, by a men's given name (`man`)
// or a women's one; 2 to 4 characters. Both are drawn uniformly, surname
// first, each with RandomRange(0, table length).
std::string RandomName(bool man = true);

}  // namespace vexora::UtilsExtend
