#include "planner/exchange/uid_digest.h"

#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <optional>

#include "host/core/date_text.h"
#include "host/core/utf8.h"
#include "planner/tables/identity.h"
#include "planner/tables/task_counter.h"

namespace almanor::exchange {
namespace {

class Sha256 {
 public:
  Sha256() { sha256_init(&context_); }
  void add(std::string_view bytes) {
    sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  }
  // A length before the text, so that no two records' fields run together
  // into the same bytes.
  void addText(std::string_view text) {
    add(std::to_string(text.size()));
    add(":");
    add(text);
  }
  std::string hex() {
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context_, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
    return text;
  }

 private:
  sha256_ctx context_{};
};

bool namesTheRecord(std::string_view field) {
  return field == tables::TaskCounter::kNumber || field == tables::kUidField ||
         field == tables::kModifiedField;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  Sha256 sha;
  sha.add(bytes);
  return sha.hex();
}

std::string contentUid(const table::Record& record, const table::TableDef& def) {
  Sha256 sha;
  for (std::size_t i = 0; i < def.fields.size() && i < record.size(); ++i) {
    if (namesTheRecord(def.fields[i].name)) continue;
    // By the field's type, which a value read from a file may only stand
    // for (alpha text for a memo); days in full.
    const Value& value = record[i];
    const std::optional<Date> day = value.asDate();
    sha.addText(value.isBlank() ? "-" : fieldTypeName(def.fields[i].type));
    sha.addText(day ? formatDate(*day, DateFormat::Iso) : value.toText());
  }
  return std::string(kContentUidPrefix) + sha.hex();
}

std::string fittingUid(std::string_view uid, std::string_view suffix) {
  std::string whole = std::string(uid) + std::string(suffix);
  if (characterCount(whole) <= static_cast<std::size_t>(tables::kUidSize)) return whole;
  return std::string(kLongUidPrefix) + sha256Hex(uid) + std::string(suffix);
}

}  // namespace almanor::exchange
