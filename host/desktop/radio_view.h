#pragma once
// A radio field: one radio button per option; the checked one is the
// option whose label is the field's value. A click chooses the option.

#include <QButtonGroup>
#include <QRadioButton>
#include <vector>

#include "host/desktop/object_view.h"

namespace almanor::desktop {

class InputRouter;

class RadioView : public ObjectView {
 public:
  RadioView(form::FormObject& radio, QWidget* parent, InputRouter& router);
  void place(const PageScale& scale) override;
  void sync() override;
  bool shows(const form::FormObject& object) const override;

 private:
  struct Option {
    form::FormObject* object;
    QRadioButton* button;
  };
  QButtonGroup* group_;
  std::vector<Option> options_;
};

}  // namespace almanor::desktop
