// A design row says all about its object: a labelled field's row makes its
// label and edit region, and the target a role names must be on the form.

#include "form_test_support.h"

namespace almanor::form::test {
namespace {

class DesignRowsTest : public FormTest {};

// Split by the label's width, the parts take the field's height; given
// places of their own, they take those.
TEST_F(DesignRowsTest, ALabelledFieldRowMakesItsLabelAndEditRegion) {
  Form form(*engine_, "Rows", "Rows", {6000, 3000});
  form.build({
      {.kind = ObjectKind::Field,
       .name = "Split",
       .rect = {100, 100, 2000, 300},
       .label = {.text = "Split : ", .width = 700, .entryName = "Split_Entry"}},
      {.kind = ObjectKind::Field,
       .name = "Placed",
       .rect = {100, 500, 3000, 300},
       .label = {.text = "Placed: ", .place = {330, 15, 600, 240}, .entry = {975, 15, 1900, 270}}},
      {.kind = ObjectKind::Field, .name = "Bare", .rect = {100, 900, 2000, 270}},
  });
  struct Case {
    std::string_view field, text;
    Rect label, entry;
    std::string_view entryName;
  };
  for (const Case& c :
       {Case{"Split", "Split : ", {0, 0, 700, 300}, {700, 0, 1300, 300}, "Split_Entry"},
        Case{"Placed", "Placed: ", {330, 15, 600, 240}, {975, 15, 1900, 270}, ""}}) {
    const auto& parts = at(form, c.field).children();
    ASSERT_EQ(parts.size(), 2u) << c.field;
    EXPECT_EQ(parts[0]->kind(), ObjectKind::Label);
    EXPECT_EQ(parts[0]->rect(), c.label) << c.field;
    EXPECT_EQ(parts[0]->text(), c.text);
    EXPECT_EQ(parts[1]->kind(), ObjectKind::EditRegion);
    EXPECT_EQ(parts[1]->rect(), c.entry) << c.field;
    EXPECT_EQ(parts[1]->name(), c.entryName);
  }
  EXPECT_TRUE(at(form, "Bare").children().empty());
}

TEST_F(DesignRowsTest, ADateButtonWhoseFieldTheFormLacksRefusesTheOpen) {
  makeItems();
  auto opened = engine_->open("dated.FDL");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("Form Dated has no object FieldGroup.Dew"),
            std::string::npos)
      << opened.error().message;
  EXPECT_EQ(opened.error().message.find("FieldGroup.Due"), std::string::npos);
  EXPECT_EQ(engine_->countOf("Dated"), 0u);
}

}  // namespace
}  // namespace almanor::form::test
