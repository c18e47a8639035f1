/*
 * Supplies the widget tests with table data, a desktop session and answers to message boxes. A
 * test writes its items first and then opens the form; the first open creates the session, later
 * ones share it. The form opened first stays in form_, where obj and widget look things up.
 */
#include "desk_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "host/table/table.h"

namespace almanor::desktop::test {

DeskTest::DeskTest()
    : tables_(dir_.path()), clock_(*Date::fromYmd(1994, 8, 16)), modules_(ALMANOR_TEST_DESK_DIR) {}

DeskTest::~DeskTest() {
  // Destroyed here rather than with the members, so that settle can still run the deletions its
  // windows queue.
  session_.reset();
  settle();
}

void DeskTest::makeItems(int count) {
  table::TableDef def;
  def.fields = {{"Name", FieldType::Alpha, 20}, {"Qty", FieldType::Number, 0}};
  ASSERT_TRUE(tables_.create("ITEMS.DB", def));
  auto table = tables_.open("ITEMS.DB");
  ASSERT_TRUE(table);
  std::vector<table::Record> records;
  for (int i = 1; i <= count; ++i)
    records.push_back({Value::alpha("Item " + std::to_string(i)), Value::number(i)});
  ASSERT_TRUE((*table)->insertAll(records));
}

form::Form& DeskTest::open(const form::OpenOptions& options) {
  if (!session_) session_ = std::make_unique<DesktopSession>(tables_, clock_, modules_);
  auto opened = session_->open("desk.FDL", options);
  EXPECT_TRUE(opened) << (opened ? "" : opened.error().message);
  form::Form* form = opened ? opened->get() : nullptr;
  if (!form_) form_ = form;
  settle();
  return *form;
}

FormWindow& DeskTest::window(const form::Form& form) const {
  FormWindow* found = session_->windowOf(form);
  EXPECT_NE(found, nullptr);
  return *found;
}

void DeskTest::answerNextBox(const QString& button) {
  // Must be set up before the click that raises the box: the box's own event loop runs this.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "no message box is up";
    for (QAbstractButton* b : box->buttons()) {
      if (b->text().remove('&') == button) {
        b->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << button.toStdString();
    box->reject();
  });
}

}  // namespace almanor::desktop::test
