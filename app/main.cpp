// Tavlon: joins the rows of many spreadsheet workbooks into one sheet.
#include "app/Program.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"

int main(int argc, char** argv) {
  tavlon::libreoffice::RegisterLibreOfficeServer();
  return tavlon::app::RunProgram(argc, argv);
}
