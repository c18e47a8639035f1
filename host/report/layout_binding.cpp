/*
 * Resolves the names in a layout to column positions once, so that reading a row's values needs no
 * further search by name. The maps are keyed by the addresses of the layout's own items and
 * groups. The layout passed to bind() must therefore outlive the binding and keep its vectors
 * unchanged, and value() and groupKey() must be given items and groups of that same layout, not
 * copies: a copy has another address and gives a blank.
 */
#include "host/report/layout_binding.h"

#include "host/report/value_text.h"

namespace almanor::report {
namespace {

Error unknownField(const Layout& layout, int line, const std::string& field,
                   const std::string& table) {
  return fail(layout.file + ", line " + std::to_string(line) + ": unknown field \"" + field +
              "\" in " + table);
}

}  // namespace

Result<LayoutBinding> LayoutBinding::bind(const Layout& layout, const TableData& master,
                                          DataSource& lookups) {
  LayoutBinding binding;
  for (const auto& group : layout.groups) {
    const auto index = master.definition.fieldIndex(group.field);
    if (!index) return unknownField(layout, group.line, group.field, master.name);
    binding.groups_[&group] = *index;
  }
  for (const auto& band : layout.bands) {
    for (const auto& item : band.items) {
      if (item.kind == ItemKind::Field || item.kind == ItemKind::Memo) {
        const auto index = master.definition.fieldIndex(item.field);
        if (!index) return unknownField(layout, item.line, item.field, master.name);
        binding.fields_[&item] = *index;
      } else if (item.kind == ItemKind::Lookup) {
        auto table = lookups.load(item.table);
        if (!table) {
          return fail(layout.file + ", line " + std::to_string(item.line) + ": " +
                      table.error().message);
        }
        const auto index = table->definition.fieldIndex(item.field);
        if (!index) return unknownField(layout, item.line, item.field, table->name);
        // The value is taken once, here, and serves every row; a lookup table without records
        // gives a blank, not an error.
        binding.lookups_[&item] =
            table->records.empty() ? Value() : table->records.front().at(*index);
      }
    }
  }
  return binding;
}

Value LayoutBinding::value(const Item& item, const table::Record* record) const {
  // Lookups do not depend on the row, so they are answered before the record is tested for null.
  if (const auto lookup = lookups_.find(&item); lookup != lookups_.end()) return lookup->second;
  const auto field = fields_.find(&item);
  // Items such as lines and fixed text are in neither map and end here, as does a record too short
  // for the column.
  if (field == fields_.end() || !record || field->second >= record->size()) return Value();
  return (*record)[field->second];
}

Value LayoutBinding::groupKey(const Group& group, const table::Record& record) const {
  const auto field = groups_.find(&group);
  if (field == groups_.end() || field->second >= record.size()) return Value();
  // Qualified, because the member function's own name hides the free function that applies the
  // grouping.
  return report::groupKey(record[field->second], group.by);
}

}  // namespace almanor::report
