#pragma once
// A labelled field: a field with its label text at its left end and, to the
// right of the label, its edit region, which shows the value and takes the
// user's typing. Written as one row of a design list.

#include <string_view>
#include <vector>

#include "host/form/form_object.h"

namespace almanor::kit {

struct LabelledField {
  std::string_view name;    // "Date"
  std::string_view parent;  // its container: "FieldGroup"
  std::string_view path;    // its own path, for its parts: "FieldGroup.Date"
  form::Rect rect;                // in the container
  std::string_view label;   // "Date : "
  int labelWidth;           // the label's share of the width, in twips
  std::string_view entry = {};  // the edit region's name, "" for none
  std::string_view field = {};  // bound field (the container's table); "" is `name`
  DisplayFormat format = DisplayFormat::Default;
  unsigned flags = 0;
};

// The field, its label and its edit region, as rows of a design list.
std::vector<form::ObjectSpec> labelledFields(const std::vector<LabelledField>& fields);

}  // namespace almanor::kit
