/*
 * Places the buttons by hand, without a Qt layout, so PlaceItems has to run again on each resize.
 * The chosen index is not stored but read from the buttons, which exclude one another because they
 * share this parent.
 */
#include "ui/RadioGroup.h"

#include <QRadioButton>

namespace tavlon::ui {
namespace {

// Room taken by the caption at the top and by the frame at the other sides.
constexpr int kCaptionHeight = 14;
constexpr int kFrameInset = 8;

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    items_.append(button);
  }
  PlaceItems();
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isChecked()) return i;
  }
  return -1;
}

void RadioGroup::SetItemIndex(int index) { items_.at(index)->setChecked(true); }

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceItems();
}

void RadioGroup::PlaceItems() {
  // An empty group would divide by zero below.
  if (items_.isEmpty()) return;
  // Rounded down: at height 90 three items get (90 - 14 - 2) / 3 = 24 pixels each, and 2 are left
  // over.
  const int rowHeight = (height() - kCaptionHeight - 2) / static_cast<int>(items_.size());
  for (int i = 0; i < items_.size(); ++i) {
    items_[i]->setGeometry(kFrameInset, kCaptionHeight + i * rowHeight, width() - 2 * kFrameInset,
                           rowHeight);
  }
}

}  // namespace tavlon::ui
