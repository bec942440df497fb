// The floor of a merge: what the office needs to open every input and write one output of
// the same size when values move in bulk, one read and one write per sheet.
#include <chrono>

#include <com/sun/star/util/XCloseable.hpp>

#include "bench/server/BulkMerge.h"
#include "bench/server/Phases.h"
#include "bench/server/ProcessStats.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/libreoffice/uno/UnoRuntime.h"

namespace tavlon::bench {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using namespace tavlon::libreoffice;

PhaseResult RunFloorPhase(const std::vector<std::filesystem::path>& inputs,
                          const std::filesystem::path& outputFolder, bool withXls) {
  LocalContext();
  Session session(SessionOptions{});
  session.Require();  // the connection, outside the timing

  auto start = std::chrono::steady_clock::now();
  Reference<css::lang::XComponent> output = BulkMerge(session.Loader(), inputs);
  if (withXls) SaveDocument(output, (outputFolder / "floor.xls").string(), kFormatExcel97);
  SaveDocument(output, (outputFolder / "floor.csv").string(), kFormatCsv);
  PhaseResult result;
  result.officePeakKiB = OfficePeakMemoryKiB();
  Reference<css::util::XCloseable>(output, UNO_QUERY_THROW)->close(true);
  session.Quit();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.ownPeakKiB = OwnPeakMemoryKiB();
  return result;
}

}  // namespace tavlon::bench
