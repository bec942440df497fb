/*
 * Reports the click on release, so dragging off the label before letting go cancels it.
 */
#include "ui/LinkLabel.h"

#include <QMouseEvent>

namespace tavlon::ui {

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

}  // namespace tavlon::ui
