// The skip-row fields: a text becomes its number when the focus leaves the field; an
// invalid text is refused with a message, then the value and its decimal text come back.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstdint>

#include "tests/ui/WindowHarness.h"

using namespace tavlon;
using namespace tavlon::uitest;

namespace {

const QString kInvalid = QStringLiteral("変更後の値は無効です");

// Brings the window to the front, as the window manager does when a message box closes.
void Activate(QWidget* window) {
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// Moves the focus into `field`, replaces its text with `text` as typed, and moves the focus
// on to `next`, the way a user tabs or clicks from field to field.
void TypeInto(QLineEdit* field, const QString& text, QWidget* next) {
  Activate(field->window());
  field->setFocus(Qt::MouseFocusReason);
  QVERIFY(field->hasFocus());
  field->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Backspace);
  } else if (text.toLatin1() == text.toUtf8()) {
    QTest::keyClicks(field, text);
  } else {
    // Text beyond Latin-1 arrives from the input method as committed text.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
  }
  QCOMPARE(field->text(), text);
  next->setFocus(Qt::TabFocusReason);
  // The focus went on to where it was moving, even past a message box.
  Activate(next->window());
  QVERIFY(next->hasFocus());
}

}  // namespace

class SkipFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void leavingAFieldStoresItsNumber_data();
  void leavingAFieldStoresItsNumber();
  void invalidTextIsRefusedMessageFirst();
  void fieldsAreIndependent();
  void fieldReachedPastAMessageBoxIsEntered();
  void typingAloneChangesNothing();
  void windowLosingActivationCommitsNothing();

 private:
  std::unique_ptr<FakeOffice> office_;
  std::unique_ptr<ModalBoxWatcher> boxes_;
  std::unique_ptr<Window> window_;
};

void SkipFieldsTest::init() {
  office_ = std::make_unique<FakeOffice>();
  boxes_ = std::make_unique<ModalBoxWatcher>();
  window_ = std::make_unique<Window>();
  QVERIFY(QTest::qWaitForWindowActive(window_->form.get()));
}

void SkipFieldsTest::cleanup() {
  window_.reset();
  boxes_.reset();
  office_.reset();
}

void SkipFieldsTest::leavingAFieldStoresItsNumber_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("stored");
  const auto valid = [](const char* name, const char* text, std::int32_t value) {
    QTest::newRow(name) << QString::fromUtf8(text) << true << int(value);
  };
  const auto invalid = [](const char* name, const char* text) {
    QTest::newRow(name) << QString::fromUtf8(text) << false << 0;
  };
  valid("12", "12", 12);
  valid("+5", "+5", 5);
  valid("-3", "-3", -3);
  valid("007", "007", 7);
  valid("blank before", " 7", 7);
  invalid("blank after", "7 ");
  invalid("empty", "");
  invalid("exponent", "1e3");
  invalid("decimal point", "1.0");
  invalid("grouping", "1,000");
  valid("$10", "$10", 16);
  valid("0x10", "0x10", 16);
  valid("x10", "x10", 16);
  valid("$0010", "$0010", 16);
  invalid("-$10", "-$10");
  invalid("+0x10", "+0x10");
  valid("max", "2147483647", 2147483647);
  invalid("max + 1", "2147483648");
  valid("min", "-2147483648", INT32_MIN);
  valid("$FFFFFFFF", "$FFFFFFFF", -1);
  invalid("$100000000", "$100000000");
  invalid("full-width digit", "５");
}

void SkipFieldsTest::leavingAFieldStoresItsNumber() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, stored);
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  auto* edit2 = window_->Find<QLineEdit>("Edit2");

  // Both fields first hold a committed 9, so that a restore is told from the start value.
  TypeInto(edit1, "9", edit2);
  TypeInto(edit2, "9", edit1);
  TypeInto(edit1, text, edit2);
  TypeInto(edit2, text, edit1);

  if (valid) {
    QVERIFY(boxes_->Boxes().isEmpty());
    QCOMPARE(form.State.SkipFirst, stored);
    QCOMPARE(form.State.SkipLast, stored);
    // The text stays as typed.
    QCOMPARE(edit1->text(), text);
    QCOMPARE(edit2->text(), text);
  } else {
    QCOMPARE(boxes_->Texts(), (QStringList{kInvalid, kInvalid}));
    QCOMPARE(boxes_->Boxes().constFirst().icon, QMessageBox::NoIcon);
    QCOMPARE(form.State.SkipFirst, 9);
    QCOMPARE(form.State.SkipLast, 9);
    QCOMPARE(edit1->text(), QStringLiteral("9"));
    QCOMPARE(edit2->text(), QStringLiteral("9"));
  }
}

void SkipFieldsTest::invalidTextIsRefusedMessageFirst() {
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  auto* edit2 = window_->Find<QLineEdit>("Edit2");
  TypeInto(edit1, " 7", edit2);
  QCOMPARE(form.State.SkipFirst, 7);

  std::int32_t valueWhileShown = 0;
  QString textWhileShown;
  boxes_->OnShown = [&](const ShownBox&) {
    valueWhileShown = form.State.SkipFirst;
    textWhileShown = edit1->text();
  };
  TypeInto(edit1, "abc", edit2);

  QCOMPARE(boxes_->Texts(), QStringList{kInvalid});
  // While the message is shown nothing is restored yet.
  QCOMPARE(valueWhileShown, 7);
  QCOMPARE(textWhileShown, QStringLiteral("abc"));
  // Then the value is the one the field had when entered, in plain decimal, no blank.
  QCOMPARE(form.State.SkipFirst, 7);
  QCOMPARE(form.SkipFirstPrev, 7);
  QCOMPARE(edit1->text(), QStringLiteral("7"));
}

void SkipFieldsTest::fieldsAreIndependent() {
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  auto* edit2 = window_->Find<QLineEdit>("Edit2");
  TypeInto(edit1, "-2", edit2);
  TypeInto(edit2, "$1F", edit1);
  QCOMPARE(form.State.SkipFirst, -2);
  QCOMPARE(form.State.SkipLast, 31);
  // Each copy is its own field's value when that field was last entered.
  QCOMPARE(form.SkipFirstPrev, -2);
  QCOMPARE(form.SkipLastPrev, 0);

  TypeInto(edit2, "oops", edit1);
  QCOMPARE(form.State.SkipFirst, -2);
  QCOMPARE(form.State.SkipLast, 31);
  QCOMPARE(edit2->text(), QStringLiteral("31"));
  QCOMPARE(form.SkipLastPrev, 31);
}

void SkipFieldsTest::fieldReachedPastAMessageBoxIsEntered() {
  // Edit2 commits 5; then an invalid Edit1 shows its message while the focus moves on to
  // Edit2. Edit2 is entered all the same, so its own invalid text brings back 5.
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  auto* edit2 = window_->Find<QLineEdit>("Edit2");
  TypeInto(edit2, "5", edit1);
  edit1->setText("bad");
  edit2->setFocus(Qt::TabFocusReason);
  Activate(form.window());
  QVERIFY(edit2->hasFocus());
  edit2->setText("worse");
  edit1->setFocus(Qt::TabFocusReason);
  Activate(form.window());
  QCOMPARE(boxes_->Texts(), (QStringList{kInvalid, kInvalid}));
  QCOMPARE(form.State.SkipLast, 5);
  QCOMPARE(edit2->text(), QStringLiteral("5"));
}

void SkipFieldsTest::typingAloneChangesNothing() {
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  edit1->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(edit1, "5");
  QCOMPARE(edit1->text(), QStringLiteral("05"));
  QCOMPARE(form.State.SkipFirst, 0);
  // Entering and leaving without typing stores the current text again.
  window_->Find<QLineEdit>("Edit2")->setFocus(Qt::TabFocusReason);
  QCOMPARE(form.State.SkipFirst, 5);
}

void SkipFieldsTest::windowLosingActivationCommitsNothing() {
  ui::TForm1& form = *window_->form;
  auto* edit1 = window_->Find<QLineEdit>("Edit1");
  edit1->setFocus(Qt::MouseFocusReason);
  edit1->setText("x");
  // Another window comes to the front and goes again: the focus never moved between the
  // window's own controls.
  QWidget other;
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QVERIFY(boxes_->Boxes().isEmpty());
  QCOMPARE(form.State.SkipFirst, 0);
  QVERIFY(edit1->hasFocus());
}

QTEST_MAIN(SkipFieldsTest)
#include "SkipFieldsTest.moc"
