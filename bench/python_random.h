#pragma once
// The Mersenne Twister with the seeding and the draws of Python's `random`
// module, so that a seed gives the very numbers the shared data generator
// (a Python script) draws: the same appointments, row for row.

#include <array>
#include <cstdint>

namespace almanor::bench {

class PythonRandom {
 public:
  explicit PythonRandom(std::uint32_t seed);

  // random.randrange(n), n > 0: uniform in [0, n).
  std::uint64_t below(std::uint64_t n);
  // random.randint(low, high), both included.
  std::int64_t between(std::int64_t low, std::int64_t high);
  // random.random(): uniform in [0, 1), 53 bits.
  double unit();
  // random.choice(items).
  template <typename Items>
  const auto& choice(const Items& items) {
    return items[below(items.size())];
  }

 private:
  std::uint32_t next();
  std::uint64_t bits(int count);  // random.getrandbits(count), count <= 32
  void refill();

  std::array<std::uint32_t, 624> state_{};
  std::size_t index_ = 624;
};

}  // namespace almanor::bench
