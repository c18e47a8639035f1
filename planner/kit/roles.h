#pragma once
// What the planner's forms take an object for, marked on its design row
// (ObjectSpec::roles, with ObjectSpec::target where a role names another
// object); the kit's parts find their objects by these marks.

namespace almanor::kit {

enum Role : unsigned {
  // A button under the ButtonShield.
  Shielded = 1u << 0,
  // A date button: it opens the form's date picker for the date field its
  // row targets (DateFields).
  DateButton = 1u << 1,
  // An object whose hint stays in the status line when the mouse leaves
  // it: its container's mouseExit clears it (hints.h).
  HintKept = 1u << 2,
};

}  // namespace almanor::kit
