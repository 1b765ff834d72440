/*
 * Mixes a key's text, eight bytes at a time, into four words seeded from a random per-process key,
 * so a hash holds only within the running process and must not be stored.
 */
#include "engine/json/key_hash.h"

#include <array>
#include <random>

namespace engine {

namespace {

// `bits` must stay within 1 to 63, as a shift by 64 is undefined.
constexpr std::uint64_t Rotate(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = Rotate(v1, 13) ^ v0;
    v0 = Rotate(v0, 32);
    v2 += v3;
    v3 = Rotate(v3, 16) ^ v2;
    v0 += v3;
    v3 = Rotate(v3, 21) ^ v0;
    v2 += v1;
    v1 = Rotate(v1, 17) ^ v2;
    v2 = Rotate(v2, 32);
  }
  void Absorb(std::uint64_t word) {
    v3 ^= word;
    Round();
    v0 ^= word;
  }
};

// Takes at most 8 bytes; shifting them in one by one gives the same word on any byte order and
// needs no alignment.
std::uint64_t LittleEndianWord(const unsigned char* bytes, std::size_t n) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
  return word;
}

const std::array<std::uint64_t, 2>& ProcessKey() {
  // Initialised once, even when several threads make the first call together.
  static const std::array<std::uint64_t, 2> key = [] {
    std::random_device device;
    auto word = [&device] { return (std::uint64_t{device()} << 32) | device(); };
    return std::array<std::uint64_t, 2>{word(), word()};
  }();
  return key;
}

}  // namespace

std::uint64_t JsonKeyHash(std::string_view text) {
  const auto& [k0, k1] = ProcessKey();
  SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
             k1 ^ 0x7465646279746573ULL};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t whole = text.size() / 8 * 8;
  for (std::size_t i = 0; i < whole; i += 8) s.Absorb(LittleEndianWord(bytes + i, 8));
  // Up to 7 leftover bytes leave the top byte free for the length: 11 bytes give one whole word,
  // then 3 bytes with 11 on top.
  s.Absorb(LittleEndianWord(bytes + whole, text.size() - whole) | (std::uint64_t{text.size() & 0xFF} << 56));
  s.v2 ^= 0xFF;
  s.Round();
  s.Round();
  s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace engine
