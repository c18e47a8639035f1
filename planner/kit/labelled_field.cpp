/*
 * Expands each entry into three consecutive design rows: the field, then its label and edit region
 * as children placed relative to it.
 */
#include "planner/kit/labelled_field.h"

namespace almanor::kit {

using namespace almanor::form;

std::vector<ObjectSpec> labelledFields(const std::vector<LabelledField>& fields) {
  std::vector<ObjectSpec> rows;
  for (const LabelledField& f : fields) {
    const int h = f.rect.h;
    rows.push_back({.kind = ObjectKind::Field, .name = f.name, .parent = f.parent, .rect = f.rect,
                    .field = f.field.empty() ? f.name : f.field, .format = f.format,
                    .flags = f.flags});
    // The parent is f.path, which must therefore name the field row just added.
    rows.push_back({.kind = ObjectKind::Label, .parent = f.path, .rect = {0, 0, f.labelWidth, h},
                    .text = f.label});
    // The edit region takes what the label leaves: a field 3000 wide with a label of 1000 gets a
    // region at 1000, 2000 wide.
    rows.push_back({.kind = ObjectKind::EditRegion, .name = f.entry, .parent = f.path,
                    .rect = {f.labelWidth, 0, f.rect.w - f.labelWidth, h}});
  }
  return rows;
}

}  // namespace almanor::kit
