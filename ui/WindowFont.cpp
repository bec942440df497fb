/*
 * Qt tries the families in list order; the sans-serif hint guides its choice when none is
 * installed.
 */
#include "ui/WindowFont.h"

#include <QStringList>

namespace tavlon::ui {

QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace tavlon::ui
