#include "planner/sync/record_digest.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/core/date_text.h"
#include "planner/tables/identity.h"
#include "planner/tables/task_counter.h"

namespace almanor::sync {
namespace {

class Fnv {
 public:
  void add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  // A length before each text, so that no two records' fields run together
  // into the same bytes.
  void addField(std::string_view kind, std::string_view text) {
    add(kind);
    add(std::to_string(text.size()));
    add(":");
    add(text);
  }
  std::string hex() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = 0; i < 16; ++i) text[15 - i] = kHex[(hash_ >> (4 * i)) & 0xF];
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

bool leftOut(std::string_view name) {
  return name == tables::TaskCounter::kNumber || name == tables::kUidField ||
         name == tables::kModifiedField;
}

}  // namespace

std::string contentDigest(const table::Record& record, const table::TableDef& def) {
  Fnv fnv;
  for (std::size_t i = 0; i < def.fields.size() && i < record.size(); ++i) {
    if (leftOut(def.fields[i].name)) continue;
    // By the field's type, which a value read from a file may only stand
    // for (alpha text for a memo); days in full, where a display text has
    // two digits of the year.
    const Value& value = record[i];
    const std::optional<Date> day = value.asDate();
    fnv.addField(value.isBlank() ? "-" : fieldTypeName(def.fields[i].type),
                 day ? formatDate(*day, DateFormat::Iso) : value.toText());
  }
  return fnv.hex();
}

std::string textDigest(std::string_view text) {
  Fnv fnv;
  fnv.add(text);
  return fnv.hex();
}

}  // namespace almanor::sync
