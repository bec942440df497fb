// The skip-row fields: a field's text becomes its number when the focus leaves it; an
// invalid text is refused and the value the field had on entering comes back.
#include "merge/IntegerText.h"
#include "ui/FieldEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/TForm1.h"

namespace tavlon::ui {

void TForm1::Edit1Enter(QObject* /*Sender*/) { SkipFirstPrev = State.SkipFirst; }

void TForm1::Edit1Exit(QObject* /*Sender*/) {
  CommitSkipField(Edit1, State.SkipFirst, SkipFirstPrev);
}

void TForm1::Edit2Enter(QObject* /*Sender*/) { SkipLastPrev = State.SkipLast; }

void TForm1::Edit2Exit(QObject* /*Sender*/) {
  CommitSkipField(Edit2, State.SkipLast, SkipLastPrev);
}

void TForm1::CommitSkipField(FieldEdit* field, std::int32_t& value, std::int32_t previous) {
  try {
    value = merge::StrToInt(field->text().toStdString());
  } catch (...) {
    // The message comes first, then the value and its plain decimal text are restored; the
    // focus goes on to where it was moving.
    ShowMessageBox(QStringLiteral("変更後の値は無効です"));
    value = previous;
    field->setText(QString::number(value));
  }
}

}  // namespace tavlon::ui
