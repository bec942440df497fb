// The window's output format, XLSX among its items, and its header matching check box:
// both reach the run, and both are remembered from one start of the window to the next in
// the settings file (here in a temporary folder of this test program).
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

#include "tests/ui/WindowHarness.h"
#include "ui/RadioGroup.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

// Listed files live in a folder that does not exist, so that no output file is found there
// and the save goes without a dialog.
const std::string kFolder = "/nonexistent-tavlon-choices-test";

void Choose(const Window& w, int item, bool matchHeaders) {
  QTest::mouseClick(w.Find<ui::RadioGroup>("RadioGroup1")->Items().at(item), Qt::LeftButton);
  auto* box = w.Find<QCheckBox>("CheckBox1");
  if (box->isChecked() != matchHeaders) QTest::mouseClick(box, Qt::LeftButton);
}

}  // namespace

class ChoicesTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartOffersFourFormatsAndMatchesByPlace();
  void choicesSurviveARestart_data();
  void choicesSurviveARestart();
  void unusableSettingsGiveTheDefaults_data();
  void unusableSettingsGiveTheDefaults();
  void xlsxAndHeaderMatchingReachTheRun();
};

void ChoicesTest::firstStartOffersFourFormatsAndMatchesByPlace() {
  FakeOffice office;
  Window w;
  auto* group = w.Find<ui::RadioGroup>("RadioGroup1");
  QStringList items;
  for (QRadioButton* item : group->Items()) items.append(item->text());
  QCOMPARE(items, (QStringList{"SYLK", "CSV", "XLS", "XLSX"}));
  QCOMPARE(group->ItemIndex(), 0);
  auto* box = w.Find<QCheckBox>("CheckBox1");
  QCOMPARE(box->text(), QStringLiteral("見出しで列を合わせる"));
  QVERIFY(!box->isChecked());
  // Every item and the box show their whole text.
  QList<QAbstractButton*> buttons = {box};
  for (QRadioButton* item : group->Items()) buttons.append(item);
  for (const QAbstractButton* button : buttons) {
    QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
  }
}

void ChoicesTest::choicesSurviveARestart_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("matchHeaders");
  QTest::newRow("XLSX by header") << 3 << true;
  QTest::newRow("CSV by place") << 1 << false;
  QTest::newRow("SYLK by header") << 0 << true;
  QTest::newRow("XLS by place") << 2 << false;
}

void ChoicesTest::choicesSurviveARestart() {
  QFETCH(int, item);
  QFETCH(bool, matchHeaders);
  FakeOffice office;
  {
    Window before;
    // From another choice, so that each one is made by a click.
    Choose(before, item == 0 ? 1 : 0, !matchHeaders);
    Choose(before, item, matchHeaders);
  }
  Window after({}, {}, Choices::kRemembered);
  QCOMPARE(after.Find<ui::RadioGroup>("RadioGroup1")->ItemIndex(), item);
  QCOMPARE(after.form->OutputFormatIndex(), item);
  QCOMPARE(after.Find<QCheckBox>("CheckBox1")->isChecked(), matchHeaders);
}

void ChoicesTest::unusableSettingsGiveTheDefaults_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("matchHeaders");
  QTest::newRow("a format without an item") << QStringLiteral("ods") << QStringLiteral("yes");
  QTest::newRow("no format") << QStringLiteral("xlsm") << QStringLiteral("1");
  QTest::newRow("empty") << QString() << QString();
}

void ChoicesTest::unusableSettingsGiveTheDefaults() {
  QFETCH(QString, format);
  QFETCH(QString, matchHeaders);
  FakeOffice office;
  { Window first; }  // makes the settings file's folder this program's
  {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "tavlon", "tavlon");
    settings.setValue("window/outputFormat", format);
    settings.setValue("window/matchHeaders", matchHeaders);
  }
  Window w({}, {}, Choices::kRemembered);
  QCOMPARE(w.Find<ui::RadioGroup>("RadioGroup1")->ItemIndex(), 0);
  QVERIFY(!w.Find<QCheckBox>("CheckBox1")->isChecked());
}

// XLSX chosen and header matching checked: the output is saved as tavlon.xlsx in its
// format, with the header row and each cell under its header's column.
void ChoicesTest::xlsxAndHeaderMatchingReachTheRun() {
  FakeOffice office;
  office.excel.AddFile(kFolder + "/a.xls", "a.xls")
      .AddSheet("S")
      .Set(1, 1, "id")
      .Set(1, 2, "name")
      .Set(2, 1, automation::Variant(1))
      .Set(2, 2, "x");
  office.excel.AddFile(kFolder + "/b.xls", "b.xls").AddSheet("T").Set(1, 1, "name").Set(2, 1, "y");
  Window w({kFolder + "/a.xls", kFolder + "/b.xls"});
  Choose(w, 3, true);
  QTest::mouseClick(w.Find<QPushButton>("Button3"), Qt::LeftButton);

  QCOMPARE(office.excel.Saves().size(), std::size_t(1));
  QCOMPARE(office.excel.Saves().front().path, kFolder + "/tavlon.xlsx");
  QCOMPARE(office.excel.Saves().front().format, 51);
  QCOMPARE(office.excel.Saves().front().contents.sheets.front().RowTexts(),
           (std::vector<std::string>{"workbook|sheet|id|name", "a.xls|S|1|x", "b.xls|T||y"}));
}

QTEST_MAIN(ChoicesTest)
#include "ChoicesTest.moc"
