/*
 * Holds a form's place in one table and the edit made there. load() fills buffer_ and read_ with
 * the same record; setField() changes buffer_ alone and sets the lock, so the difference between
 * the two is what post() writes to an existing record. Changes from elsewhere reach refresh()
 * through the subscription; it reloads an unlocked record and merges into a locked one. While a
 * new record is being entered, current_ keeps pointing at the record it was placed beside.
 */
#include "host/form/bound_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/utf8.h"
#include "host/table/record_changes.h"

namespace almanor::form {

Status BoundTable::open(table::TableSpace& space, std::function<void()> changed) {
  auto opened = space.open(file_);
  if (!opened) return fail("Could not open table " + file_ + ": " + opened.error().message);
  table_ = std::move(opened).value();
  // refresh() runs first so that the callback finds the view already up to date.
  subscription_ = space.subscribe(file_, [this, changed = std::move(changed)] {
    refresh();
    if (changed) changed();
  });
  moveTo(table_->first());
  return {};
}

std::optional<std::size_t> BoundTable::fieldIndex(std::string_view name) const {
  if (!table_) return std::nullopt;
  return table_->definition().fieldIndex(name);
}

Value BoundTable::value(std::size_t field) const {
  if (override_) return valueAtRow(*override_, field);
  return field < buffer_.size() ? buffer_[field] : Value();
}

// With the anchor at row 4 the new record takes row 5 when placed after it and row 4 when placed
// before it. An anchor that is absent or deleted counts as 0, which gives row 1 either way.
std::int64_t BoundTable::newRow() const {
  const std::int64_t anchor =
      anchor_ && table_->contains(*anchor_) ? table_->positionOf(*anchor_) : 0;
  if (newAfter_) return anchor + 1;
  return std::max<std::int64_t>(anchor, 1);
}

std::int64_t BoundTable::rowCount() const {
  if (!table_) return 1;
  const std::int64_t n = table_->count() + (isNew_ ? 1 : 0);
  return std::max<std::int64_t>(n, 1);
}

std::int64_t BoundTable::currentRow() const {
  if (!table_) return 1;
  if (isNew_) return newRow();
  if (current_ && table_->contains(*current_)) return table_->positionOf(*current_);
  return 1;
}

std::optional<table::RecordId> BoundTable::idAtRow(std::int64_t row) const {
  if (!table_ || row < 1) return std::nullopt;
  if (isNew_) {
    const std::int64_t at = newRow();
    if (row == at) return std::nullopt;
    // Rows below the new record are one ahead of the table: with the new record at 5, row 6 shows
    // position 5.
    if (row > at) --row;
  }
  return table_->atPosition(row);
}

Value BoundTable::valueAtRow(std::int64_t row, std::size_t field) const {
  if (!table_) return {};
  // The current row comes from the buffer, so an unposted change shows in the frame too.
  if (row == currentRow()) return field < buffer_.size() ? buffer_[field] : Value();
  const auto id = idAtRow(row);
  if (!id) return {};
  auto record = table_->read(*id);
  if (!record || field >= record->size()) return {};
  return (*record)[field];
}

Result<Value> BoundTable::fit(std::size_t field, const Value& value) const {
  const auto& def = table_->definition().fields.at(field);
  if (value.isBlank()) return Value();
  auto wrong = [&] {
    return fail("Field " + def.name + " takes a " + std::string(fieldTypeName(def.type)) +
                " value");
  };
  switch (def.type) {
    case FieldType::Alpha: {
      std::string text = value.text() ? std::string(*value.text()) : value.toText();
      if (!isValidUtf8(text)) return fail(std::string(kNotText));
      // The limit counts characters, not bytes, and a size of 0 sets none.
      if (def.size > 0 && characterCount(text) > static_cast<std::size_t>(def.size))
        return fail("Value is too long for field " + def.name);
      return Value::alpha(std::move(text));
    }
    case FieldType::Memo: {
      if (!value.text()) return wrong();
      if (!isValidUtf8(*value.text())) return fail(std::string(kNotText));
      return Value::memo(std::string(*value.text()));
    }
    case FieldType::Number: {
      if (!value.number()) return wrong();
      return Value::number(*value.number());
    }
    case FieldType::Short: {
      const auto n = value.number();
      // The range is checked before the cast, since converting a double outside the target's range
      // is undefined. 3.5 is refused, not rounded.
      if (!n || std::floor(*n) != *n || *n < std::numeric_limits<std::int16_t>::min() ||
          *n > std::numeric_limits<std::int16_t>::max())
        return wrong();
      return Value::shortInt(static_cast<std::int16_t>(*n));
    }
    case FieldType::Date: {
      if (!value.asDate()) return wrong();
      if (!isStorable(*value.asDate())) return fail("Value is not a valid date");
      return value;
    }
    case FieldType::Logical: {
      if (!value.logical()) return wrong();
      return value;
    }
  }
  return wrong();
}

Status BoundTable::setField(std::size_t field, const Value& value) {
  if (!table_) return fail("Table " + file_ + " is not open");
  // The blank row of an empty table is no record: a record comes only from
  // an insert, which gives it what identifies it.
  if (!current_ && !isNew_) return fail(std::string(kNoRecord));
  // Fitting comes first, so a refused value leaves buffer and lock as they were. Clearing
  // refusedIn_ afterwards lets a corrected value be posted within the same engine entry.
  auto fitted = fit(field, value);
  if (!fitted) return fitted.error();
  buffer_.at(field) = std::move(fitted).value();
  refusedIn_ = 0;
  locked_ = true;
  return {};
}

Status BoundTable::post() {
  if (!locked_) return {};
  if (isNew_) {
    // A place before the anchor is passed as the place after its predecessor, with 0 when the
    // anchor has none.
    const std::optional<table::RecordId> after =
        newAfter_ ? anchor_
                  : (anchor_ ? std::optional<table::RecordId>(table_->prior(*anchor_).value_or(0))
                             : std::nullopt);
    // isNew_ and locked_ stay set during the insert, so a refresh() arriving meanwhile leaves the
    // buffer alone, and a refused insert keeps the record for another try.
    auto inserted = table_->insert(buffer_, after);
    if (!inserted) return inserted.error();
    isNew_ = false;
    locked_ = false;
    moveTo(*inserted);
    return {};
  }
  if (!current_) return fail("There is no record to post in " + file_);
  auto written = table::writeChanges(*table_, *current_, read_, buffer_);
  if (!written) return written.error();
  locked_ = false;
  load();
  return {};
}

void BoundTable::cancel() {
  locked_ = false;
  if (isNew_) {
    isNew_ = false;
    moveTo(anchor_ && table_->contains(*anchor_) ? anchor_ : table_->first());
    return;
  }
  load();
}

void BoundTable::moveTo(std::optional<table::RecordId> id) {
  current_ = id;
  locked_ = false;
  isNew_ = false;
  load();
}

void BoundTable::beginNew(bool after) {
  // current_ stays on the anchor, so test isNew_ before taking it for the record shown.
  anchor_ = current_;
  newAfter_ = after;
  isNew_ = true;
  locked_ = true;
  refusedIn_ = 0;
  buffer_.assign(table_->definition().fields.size(), Value());
}

Status BoundTable::removeCurrent() {
  if (isNew_) {
    cancel();
    return {};
  }
  if (!current_) return fail("There is no record to delete in " + file_);
  // The place is taken while the record still exists. The lock goes before refresh(), which would
  // otherwise try to merge instead of moving on to a neighbour.
  lastPlace_ = table_->placeOf(*current_);
  const auto gone = *current_;
  locked_ = false;
  if (auto removed = table_->remove(gone); !removed) return removed;
  refresh();
  return {};
}

void BoundTable::refresh() {
  if (!table_) return;
  if (locked_) {
    rebase();
    return;
  }
  if (current_ && !table_->contains(*current_)) {
    // The record that followed it, or the last one when it was the last.
    const auto following = lastPlace_ ? table_->firstAfter(*lastPlace_) : std::nullopt;
    current_ = following ? following : table_->last();
  } else if (!current_) {
    current_ = table_->first();
  }
  load();
}

void BoundTable::load() {
  refusedIn_ = 0;
  buffer_.assign(table_->definition().fields.size(), Value());
  if (current_) {
    lastPlace_ = table_->placeOf(*current_);
    if (auto record = table_->read(*current_)) buffer_ = std::move(record).value();
    // A record with fewer fields than the definition is padded with blanks, so an index from the
    // definition stays within the buffer.
    buffer_.resize(table_->definition().fields.size());
  }
  read_ = buffer_;
}

// A locked record that another view wrote shows what it wrote in the fields
// this view left alone; this view's changes stay, still counted as changes.
void BoundTable::rebase() {
  if (isNew_ || !current_ || !table_->contains(*current_)) return;
  auto stored = table_->read(*current_);
  if (!stored) return;
  // Say the record was read as 1 and 2, the first was changed here to 5 and the second stored
  // elsewhere as 3: the buffer becomes 5 and 3. read_ then holds 1 and 3, so just the first still
  // counts as changed.
  buffer_ = table::mergeChanges(read_, buffer_, *stored);
  read_ = std::move(stored).value();
}

}  // namespace almanor::form
