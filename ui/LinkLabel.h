#pragma once

#include <QLabel>

namespace tavlon::ui {

// A label that reports a click: the left button pressed and released over it.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace tavlon::ui
