#include "spreadsheet/libreoffice/LibreOfficeServer.h"

#include <memory>

#include "spreadsheet/libreoffice/OfficeBackend.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/libreoffice/uno/UnoRuntime.h"
#include "spreadsheet/model/ObjectFactories.h"

namespace tavlon::libreoffice {

automation::DispatchRef CreateLibreOfficeApplication(const ServerOptions& options) {
  // The local UNO runtime comes first: when it cannot start, no office is worth starting,
  // and the failure is one of creation.
  LocalContext();
  return spreadsheet::MakeApplication(std::make_shared<OfficeBackend>(options));
}

void RegisterLibreOfficeServer(automation::ServerRegistry& registry,
                               std::function<ServerOptions()> options) {
  registry.Register("Excel.Application", [options = std::move(options)] {
    return CreateLibreOfficeApplication(options ? options() : ServerOptions{});
  });
}

}  // namespace tavlon::libreoffice
