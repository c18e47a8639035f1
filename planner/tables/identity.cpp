#include "planner/tables/identity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "host/table/table.h"
#include "host/table/table_space.h"
#include "host/table/write_batch.h"

namespace almanor::tables {
namespace {

// Sets a record's blank UID and its Modified, the fields at `uid` and
// `modified`; std::random_device reads the system's random source.
class IdentityStamp {
 public:
  IdentityStamp(std::size_t uid, std::size_t modified, Now now)
      : uid_(uid), modified_(modified), now_(std::move(now)) {}

  void operator()(table::Record& record) const {
    if (record.size() <= std::max(uid_, modified_)) return;  // refused by the table's own check
    if (record[uid_].isBlank()) record[uid_] = Value::alpha(newUuid());
    record[modified_] = Value::alpha(modifiedText(now_()));
  }

 private:
  std::size_t uid_;
  std::size_t modified_;
  Now now_;
};

// The records whose UID is blank. They come first in the UID's index, so a
// table where every record has one costs one search; the walk's read of the
// table ends here, before any write.
Result<std::vector<table::RecordId>> blankUids(const table::Table& t, std::size_t uid) {
  auto walk = t.walkSorted(uid);
  if (!walk) return walk.error();
  std::vector<table::RecordId> blank;
  for (auto next = walk->next(); next && next->second.isBlank(); next = walk->next())
    blank.push_back(next->first);
  if (!walk->status()) return walk->status().error();
  return blank;
}

}  // namespace

std::vector<table::FieldDef> identityFields() {
  return {{std::string(kUidField), FieldType::Alpha, kUidSize},
          {std::string(kModifiedField), FieldType::Alpha, kModifiedSize}};
}

std::chrono::sys_seconds systemNow() {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string newUuid() {
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::uint32_t word = source();
    for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC's variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

std::string modifiedText(std::chrono::sys_seconds time) {
  const auto days = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day day{days};
  const std::chrono::hh_mm_ss clock{time - days};
  // Room for every value the types could hold, so the compiler sees no truncation.
  std::array<char, 80> text{};
  std::snprintf(text.data(), text.size(), "%04d%02u%02uT%02d%02d%02dZ",
                static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text.data();
}

void installIdentityStamps(table::TableSpace& space, const Now& now) {
  for (std::string_view file : kIdentified) {
    auto def = space.definition(file);
    if (!def) continue;  // the set-up reports it
    const auto uid = def->fieldIndex(kUidField);
    const auto modified = def->fieldIndex(kModifiedField);
    if (uid && modified) space.setStamp(file, IdentityStamp(*uid, *modified, now));
  }
}

Status fillIdentities(table::TableSpace& space) {
  for (std::string_view file : kIdentified) {
    auto opened = space.open(file);
    if (!opened) return opened.error();
    table::Table& t = **opened;
    const auto uid = t.definition().fieldIndex(kUidField);
    if (!uid) return fail("The table " + t.fileName() + " has no field " + std::string(kUidField));
    auto blank = blankUids(t, *uid);
    if (!blank) return blank.error();
    if (blank->empty()) continue;
    auto batch = table::WriteBatch::begin(*opened);
    if (!batch) return batch.error();
    for (table::RecordId id : *blank) {
      auto record = t.read(id);
      if (!record) return record.error();
      // A record the table refuses as it stands (a blank key an older
      // program stored) stays as it is, for the check to name.
      (void)t.update(id, *record);
    }
    if (Status committed = batch->commit(); !committed) return committed;
  }
  return {};
}

}  // namespace almanor::tables
