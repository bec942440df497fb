#include "bench/peers/FloorMerge.h"

#include <com/sun/star/util/XCloseable.hpp>

#include "bench/server/BulkMerge.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/libreoffice/uno/UnoRuntime.h"

namespace tavlon::bench {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using namespace tavlon::libreoffice;

void FloorMerge(const std::vector<std::filesystem::path>& inputs,
                const std::filesystem::path& output) {
  LocalContext();
  // Started and connected inside the measurement, as tavlon-merge starts its office.
  Session session(SessionOptions{});
  session.Require();
  const Reference<css::lang::XComponent> result = BulkMerge(session.Loader(), inputs);
  SaveDocument(result, output.string(), kFormatCsv);
  Reference<css::util::XCloseable>(result, UNO_QUERY_THROW)->close(true);
  session.Quit();
}

}  // namespace tavlon::bench
