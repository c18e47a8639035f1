/*
 * Turns script words into live windows, objects, numbers and flags. A failed window or object
 * lookup gives a mismatch, while a word that does not parse gives nothing and leaves the message
 * to the caller.
 */
#include "host/script/script_targets.h"

#include <charconv>
#include <string>

#include "host/core/value.h"
#include "host/form/engine.h"
#include "host/form/form.h"
#include "host/form/form_object.h"

namespace almanor::script {

Found<form::Form> ScriptTargets::window(std::string_view title) const {
  std::string open;
  for (form::Form* f : engine_.forms()) {
    // Titles are compared exactly, case included, unlike command words.
    if (f->title() == title) return *f;
    open += (open.empty() ? "" : ", ") + inQuotes(f->title());
  }
  return Mismatch{"a window " + inQuotes(title),
                  open.empty() ? "no window open" : "open windows: " + open};
}

Found<form::FormObject> ScriptTargets::object(std::string_view title, std::string_view path) const {
  Found<form::Form> w = window(title);
  // A missing window is reported as such, with the list of open ones, rather than as a missing
  // object.
  if (!w) return w.why();
  if (form::FormObject* o = w->object(path)) return *o;
  return Mismatch{"an object " + std::string(path) + " in " + inQuotes(title), "no such object"};
}

std::optional<std::int64_t> parseNumber(std::string_view word, std::int64_t least) {
  std::int64_t n = 0;
  const char* end = word.data() + word.size();
  auto [at, error] = std::from_chars(word.data(), end, n);
  // The whole word must be used up: "12x" stops at the x and is refused, as are an empty word and
  // a number too large for 64 bits. With a least of 1, "0" is refused too.
  if (error != std::errc() || at != end || n < least) return std::nullopt;
  return n;
}

std::optional<bool> parseYesNo(std::string_view word) {
  if (sameName(word, "yes")) return true;
  if (sameName(word, "no")) return false;
  return std::nullopt;
}

std::string_view yesNo(bool b) {
  return b ? "yes" : "no";
}

}  // namespace almanor::script
