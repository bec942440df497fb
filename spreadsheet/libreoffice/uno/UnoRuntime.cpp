#include "spreadsheet/libreoffice/uno/UnoRuntime.h"

#include <mutex>

#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {

css::uno::Reference<css::uno::XComponentContext> LocalContext() {
  // Held by a pointer that is never freed: the runtime must outlive every static object
  // that may still release a remote reference at exit.
  static css::uno::Reference<css::uno::XComponentContext>* context = nullptr;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (context == nullptr) {
    try {
      rtl::Bootstrap::set("URE_BOOTSTRAP",
                          "vnd.sun.star.pathname:" TAVLON_LIBREOFFICE_PROGRAM_DIR "/fundamentalrc");
      context = new css::uno::Reference<css::uno::XComponentContext>(
          cppu::defaultBootstrap_InitialComponentContext());
    } catch (const css::uno::Exception& error) {
      throw automation::EOleSysError(
          automation::hresult::kServerExecFailure,
          "the UNO runtime of LibreOffice cannot start: " + ToUtf8(error.Message));
    }
  }
  return *context;
}

}  // namespace tavlon::libreoffice
