#pragma once
// The question asked before a changed record is left: "Save changes" /
// "Do you want to save your changes to this record?". Yes posts, No discards,
// Cancel keeps the record locked with its change.

#include <functional>
#include <string>
#include <string_view>

#include "host/form/event.h"

namespace almanor::form {
class Form;
class FormObject;
}  // namespace almanor::form

namespace almanor::kit {

class SaveQuestion {
 public:
  static constexpr std::string_view kCaption = "Save changes";
  static constexpr std::string_view kText = "Do you want to save your changes to this record?";

  // `bound`: the path of an object showing the table whose record is asked
  // about (the field group); it is looked up when used, so the question may
  // be made before the form's objects. `beforePost` runs before every
  // posting the user asked for (the to-do form's finished mark); it may be
  // empty.
  SaveQuestion(form::Form& form, std::string_view bound, std::function<void()> beforePost = {});

  // The unlock request (DataUnlockRecord) of the record: asks, then posts
  // and lets the release go on, discards and lets it go on, or refuses it.
  void unlockRequest(form::Event& event);

  enum class Outcome {
    Unchanged,  // the record was not locked: nothing asked
    Saved,      // "Yes": posted and released
    Discarded,  // "No": the change is gone (a new record disappears)
    Kept,       // "Cancel", or a posting the table refused: still locked
  };
  // After saving or discarding, edit mode ends; with Restart a form that
  // was editing enters edit mode again at once.
  enum class EditMode { Restart, End };
  // Asks about a locked record and settles it (leaving the form, the
  // Reports button).
  Outcome settle(EditMode mode);

  bool locked() const;

 private:
  bool post();
  const form::FormObject& bound() const;

  form::Form& form_;
  std::string bound_;
  std::function<void()> beforePost_;
};

}  // namespace almanor::kit
