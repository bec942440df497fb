#pragma once

#include <QFont>

namespace tavlon::ui {

// The window's typeface at a character height of `pixelSize` pixels: "ＭＳ Ｐゴシック" where
// it is installed, else the closest Japanese proportional Gothic (IPAPGothic, then Noto Sans
// CJK JP). Sizes are pixels, never scaled to the screen's resolution.
QFont WindowFont(int pixelSize);

}  // namespace tavlon::ui
