#pragma once
// The soak's source of chance: one seeded generator, so that a seed always
// gives the same run on every machine (no library distributions).

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace almanor::soak {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // A whole number from 0 to n - 1 (0 when n is 0).
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_() % n); }
  // True `percent` times out of a hundred.
  bool chance(unsigned percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[below(items.size())];
  }

  // An index chosen by weight.
  std::size_t weighted(const std::vector<unsigned>& weights) {
    std::size_t total = 0;
    for (unsigned w : weights) total += w;
    std::size_t at = below(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (at < weights[i]) return i;
      at -= weights[i];
    }
    return 0;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace almanor::soak
