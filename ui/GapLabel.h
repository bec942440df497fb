#pragma once

#include <QLabel>
#include <QList>
#include <utility>

namespace tavlon::ui {

// A one-line label whose full-width blanks (U+3000) each take a fixed width, whatever face
// draws the rest of its text. Controls laid over runs of those blanks then sit in the gaps
// that the design gives them, although Japanese faces differ in how wide they draw a blank.
// Its size is that of its text drawn this way.
class GapLabel : public QLabel {
  Q_OBJECT

 public:
  GapLabel(const QString& text, int blankWidth, QWidget* parent);

  // Where each run of blanks lies, as [left, right) in the label's own coordinates.
  QList<std::pair<int, int>> BlankRuns() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Piece {
    QString text;  // empty for a run of blanks
    int left = 0;
    int width = 0;
  };
  // The text cut into runs of blanks and stretches of other characters, placed left to right.
  QList<Piece> Pieces() const;

  int blankWidth_;
};

}  // namespace tavlon::ui
