#pragma once
// An in-memory collection standing in for a server's calendar or address
// book: items by href with entity tags, sync tokens, writes refused with a
// stale version (as HTTP 412), and two faults a real server has: calls that
// fail from some point on (the server gone) and tokens it no longer knows.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/dav/collection.h"

namespace almanor::testing {

// The calls the collections of one server answer, counted together: after
// `allowed` calls every call fails, as when the server went away. With
// `lastCarriedOut`, the first call that fails was carried out all the same,
// its answer lost on the way (the server went away after writing).
struct ServerCalls {
  enum class Outcome { Answered, Lost, Refused };
  int made = 0;
  std::optional<int> allowed = {};
  bool lastCarriedOut = false;
  Outcome take();
};

class FakeCollection : public dav::Collection {
 public:
  FakeCollection(std::string path, std::string extension, ServerCalls& calls)
      : path_(std::move(path)), extension_(std::move(extension)), calls_(calls) {}

  Result<dav::Changes> changesSince(const std::string& token) override;
  Result<std::optional<dav::Item>> fetch(const std::string& href) override;
  Result<dav::Written> put(const std::string& href, const std::string& body,
                           const std::string& etag) override;
  Result<dav::Written> remove(const std::string& href, const std::string& etag) override;
  std::string hrefFor(const std::string& uid) const override;

  // What another program does on the server: an item written or removed
  // whatever version it holds. Not counted as calls.
  void store(const std::string& href, const std::string& body);
  void erase(const std::string& href);
  // Every token given so far is forgotten: asked with one, the collection
  // lists everything.
  void forgetTokens() { ++epoch_; }

  // Runs once, just before the next PUT or DELETE is judged: another
  // program's write that comes between a sync's reading and its writing.
  std::function<void()> beforeWrite;

  const std::map<std::string, dav::Item>& items() const { return items_; }
  // Writes (PUT, DELETE) the collection carried out.
  int writes() const { return writes_; }

 private:
  std::string token() const;
  void changed(const std::string& href);

  std::string path_;
  std::string extension_;
  ServerCalls& calls_;
  std::map<std::string, dav::Item> items_;
  std::map<std::string, int> changedAt_;  // href: the sequence of its last change
  int sequence_ = 0;
  int epoch_ = 0;
  int writes_ = 0;
};

}  // namespace almanor::testing
