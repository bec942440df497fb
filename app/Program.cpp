#include "app/Program.h"

#include <QByteArray>
#include <csignal>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/MainLoop.h"
#include "spreadsheet/output/TemporaryOutput.h"
#include "ui/TForm1.h"

namespace tavlon::app {

int RunProgram(int argc, char** argv, ui::TForm1::ChoicesChanged choicesChanged) {
  // Every argument is a file to list, taken unchanged, before the toolkit reads its own
  // options out of argv.
  std::vector<std::string> files(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Positions and sizes are pixels, never scaled to the screen's resolution.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

  // Ended by a signal during a save, the program leaves no temporary file beside the output.
  output::RemoveTemporaryOutputsOnSignals endings({SIGINT, SIGTERM, SIGHUP});
  Application application(argc, argv);
  MainLoop loop;
  {
    ui::TForm1 Form1(
        std::move(files), [&loop] { loop.RequestEnd(); }, std::move(choicesChanged));
    // Without the spreadsheet application the window has been minimized and the end asked
    // for: it is never shown.
    if (!loop.EndRequested()) Form1.show();
    loop.Run();
    // The window goes first, releasing the spreadsheet application, which then ends.
  }
  return 0;
}

}  // namespace tavlon::app
