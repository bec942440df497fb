// tavlon-merge with a run gate (see RunGate.h): the built command, held at a known point of
// its run for tests that must act while the run certainly goes on.
#include "cli/MergeCommand.h"
#include "spreadsheet/libreoffice/LibreOfficeServer.h"
#include "tests/support/RunGate.h"

int main(int argc, char** argv) {
  tavlon::libreoffice::RegisterLibreOfficeServer();
  tavlon::testsupport::InstallRunGateFromEnvironment(tavlon::automation::ServerRegistry::Global(),
                                                     "Excel.Application", [] {});
  return tavlon::cli::RunMergeCommand(argc, argv);
}
