#include "ui/TForm1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <algorithm>

#include "merge/IntegerText.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "ui/FieldEdit.h"
#include "ui/HelpText.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBoxes.h"
#include "ui/RadioGroup.h"
#include "ui/WindowChoices.h"
#include "ui/WindowFont.h"

namespace tavlon::ui {

TForm1::TForm1(std::vector<std::string> commandLineFiles, EndRequest requestEnd,
               ChoicesChanged choicesChanged)
    : requestEnd_(std::move(requestEnd)),
      choicesChanged_(std::move(choicesChanged)),
      commandLineFiles_(std::move(commandLineFiles)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tavlon"));
  setFont(WindowFont(12));
  move(239, 135);
  resize(309, 296);
  CreateProgressPanel();
  CreateFilePanel();
  SetTabOrder();
  ConnectHandlers();
  RunHandler([this] { FormCreate(this); });
}

// Out of line so that the automation references are released here, with the window.
TForm1::~TForm1() = default;

void TForm1::ConnectHandlers() {
  connect(Label7, &LinkLabel::Clicked, this,
          [this] { RunHandler([this] { Label7Click(Label7); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { RunHandler([this] { Button2Click(Button2); }); });
  connect(Button3, &QPushButton::clicked, this,
          [this] { RunHandler([this] { Button3Click(Button3); }); });
  connect(Button1, &QPushButton::clicked, this,
          [this] { RunHandler([this] { Button1Click(Button1); }); });
  for (QRadioButton* item : RadioGroup1->Items()) {
    connect(item, &QRadioButton::toggled, this, [this](bool chosen) {
      if (!chosen) return;
      RunHandler([this] {
        AnnounceChoices();
        SaveChoices();
      });
    });
  }
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { RunHandler([this] { SaveChoices(); }); });
  connect(Edit1, &FieldEdit::Entered, this, [this] { RunHandler([this] { Edit1Enter(Edit1); }); });
  connect(Edit1, &FieldEdit::Exited, this, [this] { RunHandler([this] { Edit1Exit(Edit1); }); });
  connect(Edit2, &FieldEdit::Entered, this, [this] { RunHandler([this] { Edit2Enter(Edit2); }); });
  connect(Edit2, &FieldEdit::Exited, this, [this] { RunHandler([this] { Edit2Exit(Edit2); }); });
}

void TForm1::FormCreate(QObject* /*Sender*/) {
  // No resize is handled before the gaps are measured: the window receives its first resize
  // event only when it is shown, at the end of this handler.
  setAcceptDrops(true);
  State.StopRequested = 0;
  ListHeightGap = Panel2->height() - ListView1->height();
  ListWidthGap = Panel2->width() - ListView1->width();
  Panel2->show();
  Panel1->hide();
  // The format and header matching chosen at the last start, SYLK and by place at the first.
  const WindowChoices choices = LoadWindowChoices();
  RadioGroup1->SetItemIndex(choices.formatIndex);
  CheckBox1->setChecked(choices.matchHeaders);
  StaticText1->show();
  State.SkipFirst = merge::StrToInt(Edit1->text().toStdString());
  SkipFirstPrev = merge::StrToInt(Edit1->text().toStdString());
  State.SkipLast = merge::StrToInt(Edit2->text().toStdString());
  SkipLastPrev = merge::StrToInt(Edit2->text().toStdString());

  ListView1->setColumnCount(2);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("場所")});
  ListView1->header()->resizeSection(0, 70);
  ListView1->header()->resizeSection(1, 140);

  for (const std::string& path : commandLineFiles_) AddFileRow(path);
  if (ListView1->topLevelItemCount() > 0) {
    Button3->setEnabled(true);
    StaticText1->hide();
  }

  try {
    State.ExcelApp = automation::CreateOleObject("Excel.Application");
  } catch (const automation::EOleSysError&) {
    ShowMessageBox(QStringLiteral("Excelがインストールされていないと使えません"));
    setWindowState(Qt::WindowMinimized);
    RequestEnd();
    return;
  }

  show();
  raise();
  activateWindow();
}

void TForm1::FormResize(QObject* /*Sender*/) {
  // A size below zero is taken as zero; the moves use the sizes the list actually took.
  const std::int32_t h0 = ListView1->height();
  const std::int32_t w0 = ListView1->width();
  ListView1->resize(ListView1->width(), std::max(0, Panel2->height() - ListHeightGap));
  ListView1->resize(std::max(0, Panel2->width() - ListWidthGap), ListView1->height());
  const std::int32_t dh = (h0 - ListView1->height()) / 2;
  StaticText1->move(StaticText1->x(), StaticText1->y() - dh);
  const std::int32_t dw = (w0 - ListView1->width()) / 2;
  StaticText1->move(StaticText1->x() - dw, StaticText1->y());
}

void TForm1::Label7Click(QObject* /*Sender*/) {
  ShowMessageBox(QString::fromUtf8(HelpText().data(), static_cast<qsizetype>(HelpText().size())));
}

void TForm1::AlignPanels() {
  // A hidden panel keeps its size while it is hidden.
  for (QFrame* panel : {Panel1, Panel2}) {
    if (!panel->isHidden()) panel->setGeometry(rect());
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignPanels();
  RunHandler([this] { FormResize(this); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The run goes on whatever the user asks of the window, so the window stays until the run
  // has ended the application.
  if (runInProgress_) {
    event->ignore();
    return;
  }
  event->accept();
  RequestEnd();
}

void TForm1::RequestEnd() { requestEnd_(); }

void TForm1::SaveChoices() const {
  SaveWindowChoices({.formatIndex = OutputFormatIndex(), .matchHeaders = CheckBox1->isChecked()});
}

}  // namespace tavlon::ui
