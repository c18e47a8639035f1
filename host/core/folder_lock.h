#pragma once
// One process per data folder. A process that uses a folder holds an
// operating-system lock on the file .almanor.lock in it for as long as it
// runs; the lock goes with the process, however it ends, so a crash never
// leaves a folder locked.

#include <filesystem>
#include <optional>

#include "host/core/result.h"

namespace almanor {

class FolderLock {
 public:
  static constexpr const char* kFileName = ".almanor.lock";

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  friend struct FolderClaim;
  explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// The outcome of claiming a folder: its canonical path (every spelling of
// one folder gives the same), and the lock unless another process holds it.
struct FolderClaim {
  std::filesystem::path folder;
  std::optional<FolderLock> lock;
  std::optional<long> holder;  // the process holding it, when it said so

  // Claims the existing folder `folder`. An error only when the folder
  // cannot be locked at all (missing, not writable, a link in place of the
  // lock file).
  static Result<FolderClaim> take(const std::filesystem::path& folder);
};

}  // namespace almanor
