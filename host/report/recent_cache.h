#pragma once
// Remembers what was worked out lately, at most twice `capacity` entries:
// when the newer half is full it becomes the older half and what the older
// half held is forgotten. An entry found in the older half is newer again.
// A report measures the same texts again and again within a few pages, and
// rarely after; this keeps those pages' texts and bounds the memory.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace almanor::report {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentCache {
 public:
  explicit RecentCache(std::size_t capacity) : capacity_(capacity) {}

  // The value kept for `key`, valid until the next call; none when unknown.
  const Value* find(const Key& key) {
    if (const auto found = newer_.find(key); found != newer_.end()) return &found->second;
    const auto old = older_.find(key);
    if (old == older_.end()) return nullptr;
    auto entry = older_.extract(old);
    makeRoom();
    return &newer_.insert(std::move(entry)).position->second;
  }

  const Value& keep(Key key, Value value) {
    makeRoom();
    return newer_.insert_or_assign(std::move(key), std::move(value)).first->second;
  }

 private:
  void makeRoom() {
    if (newer_.size() < capacity_) return;
    older_ = std::move(newer_);
    newer_.clear();
  }

  std::size_t capacity_;
  std::unordered_map<Key, Value, Hash> newer_;
  std::unordered_map<Key, Value, Hash> older_;
};

}  // namespace almanor::report
