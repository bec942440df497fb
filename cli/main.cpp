// tavlon-merge: the window's merge run from the command line. See --help.
#include "cli/MergeCommand.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"

int main(int argc, char** argv) {
  tavlon::libreoffice::RegisterLibreOfficeServer();
  return tavlon::cli::RunMergeCommand(argc, argv);
}
