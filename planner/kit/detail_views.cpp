/*
 * Switches one area of a form between two sets of objects by turning their visibility on and off.
 * A button push first moves the focus into the view about to appear, and only a successful move
 * leads to show, which sets both views and both buttons together.
 */
#include "planner/kit/detail_views.h"

#include "host/form/form.h"

namespace almanor::kit {

using namespace almanor::form;

// The names and paths are copied into owned strings, so the caller's array need not outlive the
// constructor.
DetailViews::DetailViews(Form& form, std::string_view frame,
                         std::span<const std::string_view> detail, std::string_view detailName,
                         std::string_view frameName)
    : form_(form),
      frame_(frame),
      detail_(detail.begin(), detail.end()),
      detailName_(detailName),
      frameName_(frameName) {}

void DetailViews::registerButtons() {
  // The focus moves first: a view is never hidden while it keeps the focus
  // (a field holding a refused value keeps it).
  form_.on(kShowTableButton, EventType::PushButton, [this](Event&) {
    // A refused move leaves both views as they were.
    if (form_.moveTo(frameName_)) ShowTable();
  });
  form_.on(kShowFormButton, EventType::PushButton, [this](Event&) {
    if (form_.moveTo(detailName_)) ShowForm();
  });
}

// The two buttons, which show also looks up, are not in this list.
std::vector<std::string> DetailViews::objectsUsed() const {
  std::vector<std::string> used{frame_, detailName_, frameName_};
  used.insert(used.end(), detail_.begin(), detail_.end());
  return used;
}

void DetailViews::ShowForm() {
  show(true);
}

void DetailViews::ShowTable() {
  show(false);
}

// With true, the frame and ShowFormButton disappear while the detail objects and ShowTableButton
// appear; false reverses all four.
void DetailViews::show(bool detail) {
  form_.obj(frame_).setVisible(!detail);
  for (const std::string& path : detail_) form_.obj(path).setVisible(detail);
  form_.obj(kShowFormButton).setVisible(!detail);
  form_.obj(kShowTableButton).setVisible(detail);
}

}  // namespace almanor::kit
