#pragma once
// The two views of a record form's lower part: the detail view (texts and
// memo fields, ShowTableButton) and the table view (the table frame,
// ShowFormButton), in the same place.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace almanor::form {
class Form;
}  // namespace almanor::form

namespace almanor::kit {

class DetailViews {
 public:
  static constexpr std::string_view kShowFormButton = "ShowFormButton";
  static constexpr std::string_view kShowTableButton = "ShowTableButton";

  // `frame`: the table frame; `detail`: the objects of the detail view;
  // `detailName` and `frameName`: the Name field of each view, where the
  // buttons put the focus.
  DetailViews(form::Form& form, std::string_view frame, std::span<const std::string_view> detail,
              std::string_view detailName, std::string_view frameName);

  // Registers the pushButton of both buttons.
  void registerButtons();
  // The objects the views show, hide and focus (see Form::objectsUsed).
  std::vector<std::string> objectsUsed() const;
  void ShowForm();
  void ShowTable();

 private:
  void show(bool detail);

  form::Form& form_;
  std::string frame_;
  std::vector<std::string> detail_;
  std::string detailName_;
  std::string frameName_;
};

}  // namespace almanor::kit
