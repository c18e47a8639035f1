#pragma once
// What a name of a script found: the thing, or a Mismatch saying why not.

#include <utility>
#include <variant>

#include "host/script/script_command.h"

namespace almanor::script {

template <class T>
class Found {
 public:
  Found(T& thing) : state_(&thing) {}              // NOLINT: implicit by design
  Found(Mismatch why) : state_(std::move(why)) {}  // NOLINT
  explicit operator bool() const { return std::holds_alternative<T*>(state_); }
  T& operator*() const { return *std::get<T*>(state_); }
  T* operator->() const { return std::get<T*>(state_); }
  const Mismatch& why() const { return std::get<Mismatch>(state_); }

 private:
  std::variant<T*, Mismatch> state_;
};

}  // namespace almanor::script
