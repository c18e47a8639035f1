/*
 * Reads and fills record fields by looking their names up in a table definition, which EntryMaker
 * holds by reference and which must therefore outlive it.
 */
#include "planner/exchange/entry.h"

namespace almanor::exchange {

const Value& fieldOf(const table::Record& record, const table::TableDef& def,
                     std::string_view name) {
  return record.at(*def.fieldIndex(name));
}

std::string textOf(const table::Record& record, const table::TableDef& def, std::string_view name) {
  return std::string(fieldOf(record, def, name).text().value_or(""));
}

EntryMaker::EntryMaker(const table::TableDef& def) : def_(def) {
  entry_.record.resize(def.fields.size());
}

void EntryMaker::set(std::string_view name, Value value) {
  entry_.record.at(*def_.fieldIndex(name)) = std::move(value);
}

void EntryMaker::setText(std::string_view name, std::string_view text) {
  const std::size_t index = *def_.fieldIndex(name);
  const auto size = static_cast<std::size_t>(def_.fields[index].size);
  // An alpha field holds one line.
  std::string kept(text);
  for (char& c : kept) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  std::size_t characters = 0;
  for (std::size_t at = 0; at < kept.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted and the cut
    // never splits a character.
    if ((static_cast<unsigned char>(kept[at]) & 0xC0) == 0x80) continue;
    // With a size of 3, "abcd" reaches 'd' with three counted and is cut to "abc"; exactly three
    // characters pass whole.
    if (characters++ == size) {
      kept.resize(at);
      while (!kept.empty() && kept.back() == ' ') kept.pop_back();
      entry_.shortened.push_back(def_.fields[index].name);
      break;
    }
  }
  entry_.record[index] = Value::alpha(std::move(kept));
}

}  // namespace almanor::exchange
