/*
 * Maps file names of one directory to shared open tables and passes on word of their changes.
 * Names go through pathOf, which settles case, and the resolved path is the key for open_ and
 * listeners_. rebuilt_ and stamps_ are kept by name instead, so they can be set before a file is
 * opened and are applied in open. open_ holds weak references, so it does not keep a table alive,
 * and remove and rename refuse a table that is still held.
 */
#include "host/table/table_space.h"

#include <system_error>

#include "host/table/table.h"
#include "host/table/table_file.h"

namespace almanor::table {
namespace {

namespace fs = std::filesystem;

bool fileExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

// A moved-from std::function may still hold its target, so it is cleared by hand; otherwise both
// objects could cancel.
Subscription::Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
  other.cancel_ = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  // Without this test, assigning a subscription to itself would cancel it.
  if (this != &other) {
    reset();
    cancel_ = std::move(other.cancel_);
    other.cancel_ = nullptr;
  }
  return *this;
}

Subscription::~Subscription() {
  reset();
}

void Subscription::reset() {
  // cancel_ is emptied before the call, so a reset from within it finds nothing to do.
  if (cancel_) std::exchange(cancel_, nullptr)();
}

TableSpace::TableSpace(fs::path directory, OlderFormats older)
    : directory_(std::move(directory)), older_(older), self_(std::make_shared<TableSpace*>(this)) {}

TableSpace::~TableSpace() = default;

Result<fs::path> TableSpace::pathOf(std::string_view fileName) const {
  if (fileName.empty() || fileName == "." || fileName.find('/') != std::string_view::npos ||
      fileName.find('\\') != std::string_view::npos ||
      fileName.find("..") != std::string_view::npos ||
      fileName.find('\0') != std::string_view::npos) {
    return fail("\"" + std::string(fileName) + "\" is not a file name of the working directory");
  }
  // An exact match wins over one that differs in case. With neither, the exact path is returned
  // for a file yet to be created.
  const fs::path exact = directory_ / fs::path(std::string(fileName));
  if (fileExists(exact)) return exact;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    if (sameName(entry.path().filename().string(), fileName)) return entry.path();
  }
  return exact;
}

bool TableSpace::exists(std::string_view fileName) const {
  auto path = pathOf(fileName);
  return path && fileExists(*path);
}

std::shared_ptr<Table> TableSpace::openTable(const fs::path& path) const {
  auto it = open_.find(path);
  return it == open_.end() ? nullptr : it->second.lock();
}

Result<std::shared_ptr<Table>> TableSpace::open(std::string_view fileName) {
  auto path = pathOf(fileName);
  if (!path) return path.error();
  if (auto shared = openTable(*path)) return shared;
  auto opened = Table::open(*this, *path, path->filename().string());
  if (!opened) return opened.error();
  // Should the setting fail, the table waits for the disk as any other.
  if (isRebuilt(fileName)) (void)(*opened)->setWaitForDisk(false);
  if (const Stamp* stamp = stampOf(fileName)) (*opened)->setStamp(*stamp);
  // Overwrites the expired reference an earlier opening may have left.
  open_[*path] = *opened;
  return opened;
}

Status TableSpace::create(std::string_view fileName, const TableDef& definition) {
  auto path = pathOf(fileName);
  if (!path) return path.error();
  if (fileExists(*path)) return fail("The table " + path->filename().string() + " exists already");
  return createTableFile(*path, definition, !isRebuilt(fileName));
}

Result<TableDef> TableSpace::definition(std::string_view fileName) {
  auto opened = open(fileName);
  if (!opened) return opened.error();
  return (*opened)->definition();
}

Status TableSpace::remove(std::string_view fileName) {
  auto path = pathOf(fileName);
  if (!path) return path.error();
  const std::string name = path->filename().string();
  if (!fileExists(*path)) return fail("The file " + name + " does not exist");
  if (openTable(*path)) return fail("The table " + name + " is open and cannot be deleted");
  std::error_code ec;
  if (!fs::remove(*path, ec) || ec)
    return fail("The file " + name + " could not be deleted: " + ec.message());
  // Reached after the table itself is gone; a failed deletion returns above and leaves the
  // journals in place.
  for (const fs::path& companion : companionFiles(*path)) fs::remove(companion, ec);
  if (!isRebuilt(fileName)) syncDirectory(directory_);
  return {};
}

Status TableSpace::rename(std::string_view from, std::string_view to) {
  auto source = pathOf(from);
  if (!source) return source.error();
  auto target = pathOf(to);
  if (!target) return target.error();
  const std::string name = source->filename().string();
  if (!fileExists(*source)) return fail("The file " + name + " does not exist");
  if (openTable(*source)) return fail("The table " + name + " is open and cannot be renamed");
  if (*target != *source && fileExists(*target)) {
    return fail("The file " + target->filename().string() + " exists already");
  }
  // Renaming Stock.db to stock.db can resolve both names to Stock.db, so the target takes the
  // spelling asked for.
  if (*target == *source) target = directory_ / fs::path(std::string(to));
  // A table closed normally has no journal left; one left by a crash is
  // folded back into the table by opening it once.
  if (fileExists(companionFiles(*source).front())) (void)open(from);
  std::error_code ec;
  fs::rename(*source, *target, ec);
  if (ec) return fail("The file " + name + " could not be renamed: " + ec.message());
  const auto fromCompanions = companionFiles(*source);
  const auto toCompanions = companionFiles(*target);
  for (std::size_t i = 0; i < fromCompanions.size(); ++i) {
    if (fileExists(fromCompanions[i])) fs::rename(fromCompanions[i], toCompanions[i], ec);
  }
  syncDirectory(directory_);
  return {};
}

void TableSpace::markRebuilt(std::string_view fileName) {
  if (isRebuilt(fileName)) return;
  rebuilt_.emplace_back(fileName);
  // A table that is already open is switched at once; others follow in open.
  auto path = pathOf(fileName);
  if (auto shared = path ? openTable(*path) : nullptr) (void)shared->setWaitForDisk(false);
}

bool TableSpace::isRebuilt(std::string_view fileName) const {
  for (const std::string& name : rebuilt_) {
    if (sameName(name, fileName)) return true;
  }
  return false;
}

void TableSpace::setStamp(std::string_view fileName, Stamp stamp) {
  auto path = pathOf(fileName);
  // The open table is served first, because stamp is moved away below.
  if (auto shared = path ? openTable(*path) : nullptr) shared->setStamp(stamp);
  for (auto& [name, kept] : stamps_) {
    if (sameName(name, fileName)) {
      kept = std::move(stamp);
      return;
    }
  }
  stamps_.emplace_back(fileName, std::move(stamp));
}

const Stamp* TableSpace::stampOf(std::string_view fileName) const {
  for (const auto& [name, stamp] : stamps_) {
    // Points into stamps_, so it is to be used before setStamp changes that.
    if (sameName(name, fileName)) return &stamp;
  }
  return nullptr;
}

Subscription TableSpace::subscribe(std::string_view fileName, std::function<void()> listener) {
  // The plain listener is wrapped to ignore the change, and false says it does not need record
  // details.
  return listen(fileName,
                {[listener = std::move(listener)](const RecordChange*) { listener(); }, false});
}

Subscription TableSpace::subscribeRecords(std::string_view fileName, ChangeListener listener) {
  return listen(fileName, {std::move(listener), true});
}

Subscription TableSpace::listen(std::string_view fileName, Listener listener) {
  auto path = pathOf(fileName);
  // A bad name gives an empty subscription, whose reset does nothing.
  if (!path) return {};
  const int id = nextListener_++;
  listeners_[*path][id] = std::move(listener);
  // Once the space is destroyed self_ is gone and lock fails, so a subscription that outlives it
  // cancels nothing.
  std::weak_ptr<TableSpace*> alive = self_;
  return Subscription([alive, key = *path, id] {
    if (auto space = alive.lock()) (*space)->listeners_[key].erase(id);
  });
}

void TableSpace::notifyChanged(const fs::path& path, const RecordChange* change) {
  auto it = listeners_.find(path);
  if (it == listeners_.end()) return;
  // Listeners may subscribe or cancel while being called.
  std::vector<ChangeListener> calls;
  // The round runs on copies, so a listener added during it is first called at the next change.
  for (const auto& [id, listener] : it->second) calls.push_back(listener.call);
  for (const auto& call : calls) call(change);
}

bool TableSpace::wantsRecordChanges(const fs::path& path) const {
  auto it = listeners_.find(path);
  if (it == listeners_.end()) return false;
  for (const auto& [id, listener] : it->second) {
    // Set just for listeners from subscribeRecords; a path with plain ones alone gives false.
    if (listener.wantsRecords) return true;
  }
  return false;
}

}  // namespace almanor::table
