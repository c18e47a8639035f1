#pragma once
// A form's data model: one BoundTable for every table file that an object of
// the form binds, and the record operations of the form with the requests
// they raise (DataUnlockRecord before a locked record is released,
// DataArriveRecord after every arrival).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/core/result.h"
#include "host/form/bound_table.h"

namespace almanor::form {

class Form;
class FormObject;

class DataModel {
 public:
  explicit DataModel(Form& form) : form_(form) {}
  DataModel(const DataModel&) = delete;
  DataModel& operator=(const DataModel&) = delete;

  // Opens the table of every bound object, each on its first record.
  Status bind();
  bool bound() const { return bound_; }
  const std::vector<std::unique_ptr<BoundTable>>& tables() const { return tables_; }
  BoundTable* table(std::string_view file) const;
  // The table an object shows (its own binding or its container's).
  BoundTable* tableOf(const FormObject& object) const;
  // The table of the focused object, else the master table, else the first.
  BoundTable* formTable() const;
  // The object a record request raised by a move on `bound` goes to: the
  // focused object when it lies inside `bound` (or when `bound` is nothing),
  // else `bound` itself.
  FormObject* requestTarget(const FormObject* bound) const;

  // Requests and moves; `bound` is the object the caller moves (nothing:
  // the form). Each returns false when refused or when nothing was found.
  bool release(const FormObject* bound, BoundTable& table);
  bool post(BoundTable& table);    // reports a refused write in a stop box
  bool unlock(BoundTable& table);  // posts if needed, then releases
  bool cancel(BoundTable& table);
  bool move(const FormObject* bound, BoundTable& table,
            const std::function<std::optional<table::RecordId>()>& target);
  enum class Step { First, Last, Next, Prior };
  bool step(const FormObject* bound, BoundTable& table, Step step);
  bool locate(const FormObject& bound, std::string_view field, const Value& value);
  bool locatePattern(const FormObject& bound, std::string_view field, std::string_view pattern,
                     bool next);
  bool insert(const FormObject* bound, BoundTable& table, bool after);
  bool remove(const FormObject* bound, BoundTable& table);
  // Releases every locked record (the unlock request for each); false when
  // one of them stays locked.
  bool releaseAll();
  // The same as the form closes: each request goes to the focused object
  // when it shows that table, else to the form itself, so that a focused
  // button refusing record requests does not keep the form from closing
  // (and from writing its changed records).
  bool releaseForClose();
  void arrive(const FormObject* bound);

 private:
  // Commits what the focus holds typed for the table; false when refused.
  bool commitFocus(const BoundTable& table);
  void collect(const FormObject& object, std::vector<std::string>& files) const;
  // The unlock request for a locked record, raised at `target` (nothing:
  // the form); false when the record stays locked.
  bool requestUnlock(FormObject* target, BoundTable& table);

  Form& form_;
  std::vector<std::unique_ptr<BoundTable>> tables_;
  bool bound_ = false;
};

}  // namespace almanor::form
