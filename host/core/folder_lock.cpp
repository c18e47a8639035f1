/*
 * Claims a data folder for this process through a non-blocking flock on a file inside it.
 * FolderClaim::take resolves the folder, opens the lock file and tries the lock; the winner
 * records its process number, and a loser reads that number for its message. The open descriptor
 * is the lock, so a FolderLock owns it alone and closing it gives the folder up.
 */
#include "host/core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace almanor {
namespace {

std::string reason(int error) {
  // With O_NOFOLLOW, open() reports a link in the file's place as ELOOP, whose system message
  // would speak of too many links.
  if (error == ELOOP) return std::string(FolderLock::kFileName) + " is a symbolic link";
  return std::string(FolderLock::kFileName) + ": " + std::system_category().message(error);
}

// The holder writes its process number into the file for the messages of
// the processes it turns away; nothing depends on it.
void writeHolder(int descriptor) {
  const std::string number = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter number would leave digits of the old one behind: 77 over 12345
  // would read as 77, a line break, then 45.
  if (::ftruncate(descriptor, 0) != 0) return;
  const ssize_t written = ::pwrite(descriptor, number.data(), number.size(), 0);
  (void)written;
}

// The text has no terminating zero, so from_chars gets an explicit end; it stops at the line
// break. An empty file, no digits or a number below 1 gives nothing.
std::optional<long> readHolder(int descriptor) {
  char text[32];
  const ssize_t size = ::pread(descriptor, text, sizeof text, 0);
  if (size <= 0) return std::nullopt;
  long number = 0;
  const char* end = text + size;
  const auto [stop, error] = std::from_chars(text, end, number);
  if (error != std::errc() || stop == text || number <= 0) return std::nullopt;
  return number;
}

}  // namespace

// The source is left at -1, so only one object closes the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  // The descriptor held before passes to `other` and is closed when that object goes.
  // Self-assignment changes nothing.
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

Result<FolderClaim> FolderClaim::take(const std::filesystem::path& folder) {
  std::error_code error;
  FolderClaim claim;
  // canonical() fails for a missing folder, so none is created here.
  claim.folder = std::filesystem::canonical(folder, error);
  if (error) return fail("Cannot use the data folder " + folder.string() + ": " + error.message());
  const std::filesystem::path file = claim.folder / FolderLock::kFileName;
  // Not inherited by programs this process starts, and never through a link.
  FolderLock lock(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (lock.descriptor_ < 0)
    return fail("Cannot lock the data folder " + claim.folder.string() + ": " + reason(errno));
  if (::flock(lock.descriptor_, LOCK_EX | LOCK_NB) != 0) {
    // EWOULDBLOCK means another holder, which is a normal outcome; other errors are failures.
    if (errno != EWOULDBLOCK)
      return fail("Cannot lock the data folder " + claim.folder.string() + ": " + reason(errno));
    // claim.lock stays empty, which tells the caller the folder is taken. The local descriptor is
    // closed on return, without touching the holder's lock.
    claim.holder = readHolder(lock.descriptor_);
    return claim;
  }
  writeHolder(lock.descriptor_);
  claim.lock = std::move(lock);
  return claim;
}

}  // namespace almanor
