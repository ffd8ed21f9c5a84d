// Little-endian words in memory: the one load and store that the map files,
// the records and the loaders use on bytes already read. Every host of the
// engine is little-endian (integers.cpp refuses the others), so each is a
// single move of the word's bytes.
#pragma once

#include <bit>
#include <concepts>
#include <cstring>
#include <type_traits>

namespace duvazav {

static_assert(std::endian::native == std::endian::little, "the engine's files are little-endian");

template <typename Byte>
concept OneByte = sizeof(Byte) == 1 && std::is_trivially_copyable_v<Byte>;

// The word stored in the sizeof(T) bytes at `bytes`, least significant first.
template <std::integral T, OneByte Byte> T load_little(const Byte *bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Stores value into the sizeof(T) bytes at `bytes`, least significant first.
template <std::integral T, OneByte Byte> void store_little(T value, Byte *bytes) {
    std::memcpy(bytes, &value, sizeof value);
}

}  // namespace duvazav
