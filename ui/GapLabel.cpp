/*
 * Lays the text out by hand instead of leaving it to QLabel. Pieces cuts the text and places the
 * parts; BlankRuns, sizeHint and paintEvent all read that one layout, so the reported gaps, the
 * size and the drawing agree. The layout is not cached: a change of text or font shows in the next
 * call.
 */
#include "ui/GapLabel.h"

#include <QPainter>

namespace tavlon::ui {
namespace {

constexpr char16_t kFullWidthBlank = u'\u3000';

}  // namespace

GapLabel::GapLabel(const QString& text, int blankWidth, QWidget* parent)
    : QLabel(text, parent), blankWidth_(blankWidth) {}

QList<GapLabel::Piece> GapLabel::Pieces() const {
  QList<Piece> pieces;
  const QString content = text();
  int left = 0;
  for (qsizetype start = 0; start < content.size();) {
    const bool blank = content[start] == kFullWidthBlank;
    qsizetype end = start;
    while (end < content.size() && (content[end] == kFullWidthBlank) == blank) ++end;
    Piece piece;
    piece.left = left;
    if (blank) {
      // With blankWidth_ at 12, two blanks in a row make one piece 24 wide, which BlankRuns
      // reports as [left, left + 24).
      piece.width = static_cast<int>(end - start) * blankWidth_;
    } else {
      piece.text = content.mid(start, end - start);
      piece.width = fontMetrics().horizontalAdvance(piece.text);
    }
    left += piece.width;
    pieces.append(piece);
    start = end;
  }
  return pieces;
}

QList<std::pair<int, int>> GapLabel::BlankRuns() const {
  QList<std::pair<int, int>> runs;
  for (const Piece& piece : Pieces()) {
    // A stretch of other characters holds at least one, so empty text can only mean blanks.
    if (piece.text.isEmpty()) runs.append({piece.left, piece.left + piece.width});
  }
  return runs;
}

QSize GapLabel::sizeHint() const {
  int width = 0;
  for (const Piece& piece : Pieces()) width += piece.width;
  return {width, fontMetrics().height()};
}

void GapLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  for (const Piece& piece : Pieces()) {
    if (piece.text.isEmpty()) continue;
    painter.drawText(QRect(piece.left, 0, piece.width, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     piece.text);
  }
}

}  // namespace tavlon::ui
