#pragma once
// One page of a report on screen, scaled to the widget's width.

#include <QWidget>

namespace almanor::report {
class ReportDocument;
}

namespace almanor::desktop {

class ReportPageView final : public QWidget {
  Q_OBJECT

 public:
  ReportPageView(const report::ReportDocument& document, QWidget* parent = nullptr);

  int page() const { return page_; }
  void setPage(int page);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 private:
  const report::ReportDocument& document_;
  int page_ = 0;
};

}  // namespace almanor::desktop
