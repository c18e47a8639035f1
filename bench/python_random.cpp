/*
 * Holds 624 words of state, which next() hands out one by one in scrambled form and refill()
 * replaces when they are used up. All draws are built on next(), so one extra or reordered call
 * shifts every number after it.
 */
#include "bench/python_random.h"

#include <bit>

namespace almanor::bench {
namespace {

constexpr std::size_t kN = 624;
constexpr std::size_t kM = 397;

}  // namespace

// init_by_array with the one 32-bit word of a small integer seed, as
// random.seed(int) does.
PythonRandom::PythonRandom(std::uint32_t seed) {
  state_[0] = 19650218U;
  for (std::size_t i = 1; i < kN; ++i) {
    state_[i] =
        1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  std::size_t i = 1;
  for (std::size_t k = kN; k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525U)) + seed;
    // Past the end, the last word is carried to slot 0, because slot 1 is mixed from it next.
    if (++i >= kN) {
      state_[0] = state_[kN - 1];
      i = 1;
    }
  }
  for (std::size_t k = kN - 1; k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941U)) -
                static_cast<std::uint32_t>(i);
    if (++i >= kN) {
      state_[0] = state_[kN - 1];
      i = 1;
    }
  }
  // Guarantees that the state is not all zeros, from which the generator would yield only zeros.
  state_[0] = 0x80000000U;
}

void PythonRandom::refill() {
  constexpr std::uint32_t kUpper = 0x80000000U;
  constexpr std::uint32_t kLower = 0x7fffffffU;
  // Works in place, so later words build on new ones: k = 227 reads slot (227 + 397) % 624 = 0,
  // already replaced.
  for (std::size_t k = 0; k < kN; ++k) {
    const std::uint32_t y = (state_[k] & kUpper) | (state_[(k + 1) % kN] & kLower);
    state_[k] = state_[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1U) ? 0x9908b0dfU : 0U);
  }
  index_ = 0;
}

std::uint32_t PythonRandom::next() {
  if (index_ >= kN) refill();
  std::uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= y >> 18;
  return y;
}

std::uint64_t PythonRandom::bits(int count) {
  // Keeps the top bits. Zero is handled apart, as shifting a 32-bit word by 32 is undefined; it
  // uses up no word.
  return count == 0 ? 0 : next() >> (32 - count);
}

// Python draws as many bits as n has and rejects values past it.
std::uint64_t PythonRandom::below(std::uint64_t n) {
  // For n = 10 the width is 4: draws are 0 to 15, and 10 to 15 are drawn again. n must be above 0
  // and fit in 32 bits.
  const int width = static_cast<int>(std::bit_width(n));
  std::uint64_t r = bits(width);
  while (r >= n) r = bits(width);
  return r;
}

std::int64_t PythonRandom::between(std::int64_t low, std::int64_t high) {
  return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
}

double PythonRandom::unit() {
  // 27 and 26 bits join to a 53-bit integer, a * 2^26 + b, which is divided by 2^53.
  const double a = static_cast<double>(next() >> 5);
  const double b = static_cast<double>(next() >> 6);
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace almanor::bench
