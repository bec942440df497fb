// The window's designed layout: every control's name, place, size, text and settings.
// Positions are pixels relative to the parent's client area and are never scaled.
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "merge/OutputFormats.h"
#include "ui/FieldEdit.h"
#include "ui/GapLabel.h"
#include "ui/LinkLabel.h"
#include "ui/RadioGroup.h"
#include "ui/TForm1.h"
#include "ui/WindowFont.h"

namespace tavlon::ui {
namespace {

// Classic system colours of the design.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kWhite(0xFF, 0xFF, 0xFF);

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

// A label keeps its designed place and takes the size of its text.
QLabel* PlaceLabel(QLabel* label, const char* name, int left, int top, int width, int height) {
  Place(label, name, left, top, width, height);
  if (!label->text().isEmpty()) label->resize(label->sizeHint());
  return label;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Place(new QFrame(parent), name, 0, 0, 309, 296);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

// The format radio group's items: one per radio item row of the output formats, in order.
QStringList OutputFormatLabels() {
  QStringList labels;
  for (const merge::OutputFormat& format : merge::kOutputFormats) {
    if (!format.radioItem) continue;
    labels.append(
        QString::fromUtf8(format.label.data(), static_cast<qsizetype>(format.label.size())));
  }
  return labels;
}

QProgressBar* MakeBar(QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

// Only a row's caption (its name part) can be edited in place; the folder cannot.
class ReadOnlyColumnDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return nullptr;
  }
};

}  // namespace

void TForm1::CreateProgressPanel() {
  Panel1 = MakePanel(this, "Panel1");
  Label1 = PlaceLabel(new QLabel(Panel1), "Label1", 16, 40, 4, 12);
  Label2 = PlaceLabel(new QLabel(Panel1), "Label2", 16, 8, 4, 12);
  Label4 = PlaceLabel(new QLabel(QStringLiteral("ブック内"), Panel1), "Label4", 240, 80, 42, 12);
  Label5 = PlaceLabel(new QLabel(QStringLiteral("シート内"), Panel1), "Label5", 240, 48, 43, 12);
  Label6 = PlaceLabel(new QLabel(QStringLiteral("全ブック"), Panel1), "Label6", 240, 120, 42, 12);
  ProgressBar1 = Place(MakeBar(Panel1), "ProgressBar1", 16, 64, 273, 9);
  // Drawn in segments rather than as one smooth bar.
  ProgressBar1->setStyleSheet(
      QStringLiteral("QProgressBar { border: 1px solid #a0a0a0; background: #ffffff; }"
                     "QProgressBar::chunk { background: #3875d7; width: 6px; margin: 1px; }"));
  Button1 = Place(new QPushButton(Panel1), "Button1", 176, 160, 75, 25);
  ProgressBar2 = Place(MakeBar(Panel1), "ProgressBar2", 16, 96, 273, 17);
  ProgressBar3 = Place(MakeBar(Panel1), "ProgressBar3", 16, 136, 273, 16);
}

void TForm1::CreateFilePanel() {
  Panel2 = MakePanel(this, "Panel2");

  Label7 = new LinkLabel(QStringLiteral("説明の表示"), Panel2);
  QFont linkFont = font();
  linkFont.setUnderline(true);
  Label7->setFont(linkFont);
  QPalette linkPalette = Label7->palette();
  linkPalette.setColor(QPalette::WindowText, kBlue);
  Label7->setPalette(linkPalette);
  PlaceLabel(Label7, "Label7", 231, 86, 60, 12);

  // Each run of five U+3000 blanks is the gap that Edit1 or Edit2 covers. A blank is drawn
  // 8 pixels wide, as the designed face draws it at this size.
  Label8 = PlaceLabel(
      new GapLabel(QStringLiteral("先頭　　　　　行と末尾　　　　　行を無視"), 8, Panel2), "Label8",
      7, 59, 195, 12);

  ListView1 = Place(new QTreeWidget(Panel2), "ListView1", 1, 116, 304, 176);
  ListView1->setColumnCount(0);
  ListView1->setRootIsDecorated(false);
  ListView1->setItemsExpandable(false);
  ListView1->header()->setStretchLastSection(false);
  ListView1->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
  ListView1->setItemDelegateForColumn(1, new ReadOnlyColumnDelegate(ListView1));
  ListView1->setToolTip(QStringLiteral("ここにファイルをドロップ"));

  Button2 = Place(new QPushButton(QStringLiteral("↓選択したファイルを取り消す"), Panel2), "Button2",
                  2, 98, 160, 17);
  Button3 = Place(new QPushButton(QStringLiteral("開　始"), Panel2), "Button3", 4, 6, 216, 45);
  Button3->setEnabled(false);

  RadioGroup1 = Place(new RadioGroup(QStringLiteral("出力形式"), OutputFormatLabels(), Panel2),
                      "RadioGroup1", 225, 5, 71, 72);

  // A row of its own between the skip fields and the list, so that nothing else moves
  // but down.
  CheckBox1 = Place(new QCheckBox(QStringLiteral("見出しで列を合わせる"), Panel2), "CheckBox1", 6,
                    78, 214, 17);

  StaticText1 = Place(new QLabel(QStringLiteral("ここにファイルをドラッグ"), Panel2), "StaticText1",
                      80, 204, 164, 20);
  StaticText1->setFont(WindowFont(16));
  StaticText1->setAutoFillBackground(true);
  QPalette hintPalette = StaticText1->palette();
  hintPalette.setColor(QPalette::Window, kWhite);
  hintPalette.setColor(QPalette::WindowText, kSilver);
  StaticText1->setPalette(hintPalette);

  // Dropped files go to the window, never into a field as text.
  Edit1 = Place(new FieldEdit(QStringLiteral("0"), Panel2), "Edit1", 34, 55, 33, 20);
  Edit1->setAcceptDrops(false);
  // Half-width alphanumeric input while the field has the focus.
  Edit1->setInputMethodHints(Qt::ImhPreferLatin);
  Edit2 = Place(new FieldEdit(QStringLiteral("0"), Panel2), "Edit2", 118, 56, 33, 20);
  Edit2->setAcceptDrops(false);
  // The input method stays closed while the field has the focus.
  Edit2->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TForm1::SetTabOrder() {
  // The progress panel comes first, then the file panel; within each, the designed order.
  QList<QWidget*> chain = {Button1, ListView1, Button2, Button3};
  for (QRadioButton* item : RadioGroup1->Items()) chain.append(item);
  chain.append({Edit1, Edit2, CheckBox1});
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace tavlon::ui
