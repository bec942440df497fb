#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace tavlon::ui {

// A captioned frame of radio buttons in one column, spread evenly over its height; at most
// one item is chosen. Items are addressed by their 0-based index.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  // The chosen item's index, -1 while none is chosen.
  int ItemIndex() const;
  // REQUIRES: 0 <= index < the number of items.
  void SetItemIndex(int index);

  QList<QRadioButton*> Items() const { return items_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceItems();

  QList<QRadioButton*> items_;
};

}  // namespace tavlon::ui
