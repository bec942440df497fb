#include "ui/HelpText.h"

namespace tavlon::ui {

std::string_view HelpText() {
  // Full-width and half-width brackets and commas stand exactly as the user is to see them.
  static constexpr std::string_view kText =
      "Tavlon   ver0.22  by Vessik\r\n"
      "\r\n"
      "【使い道】\r\n"
      "複数のEXCELファイル(XLSなど)およびシートを一枚に結合します。\r\n"
      "\r\n"
      "【使い方】\r\n"
      "結合したいファイルを起動中の本ソフトウィンドウ上に\r\n"
      "ドラッグドロップして、「開始」ボタンを押してください。\r\n"
      "元のファイルと同じ場所に結果(tavlon.***)を出力します。\r\n"
      "（出力形式はSYLK（デフォルト）,XLS,CSV)\r\n"
      "\r\n"
      "元ファイルが複数フォルダにまたがる場合はリストの一番上を見ます。\r\n"
      "保存場所に同名ファイルがあれば上書きするか確認します。\r\n"
      "\r\n"
      "各シートの先頭や末尾の何行かを無視させたい時は、無視する行数を\r\n"
      "「先頭□行と末尾□行を無視」の□部分に入れてください。(特に無視しない時は 0 )\r\n"
      "\r\n"
      "【注意】\r\n"
      "EXCELのインストールされていない環境では動作しません。";
  return kText;
}

}  // namespace tavlon::ui
