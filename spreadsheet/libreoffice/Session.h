#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "spreadsheet/libreoffice/OfficeProcess.h"
#include "spreadsheet/libreoffice/ServerOptions.h"

namespace tavlon::libreoffice {

class Book;

// One private office and the connection to it, shared by every object of one application.
// The office is started at construction; the connection is made by the first Require().
// The office ends with Quit() or with the destruction of the session (the release of the
// last object of the application), whichever comes first.
//
// Used from one thread, the one that created it (see OfficeProcess).
class Session {
 public:
  // Starts the office. Throws EOleSysError when it cannot be started.
  explicit Session(const ServerOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const ServerOptions& Options() const { return options_; }

  // Precondition of every member call. Throws EOleException when the application has quit
  // or the office has ended; connects on the first call, waiting at most the connect
  // timeout. The office's liveness is looked at every few milliseconds, so that calls
  // answered without the office stay cheap.
  void Require();

  // REQUIRES: Require() has succeeded.
  const css::uno::Reference<css::frame::XComponentLoader>& Loader() const { return loader_; }

  // Turns an exception of a remote call into the EOleException a user sees: a clear word
  // when the office has died, else `action` with the office's reason. `disposed` tells that
  // the exception was a DisposedException, the first sign of a broken connection.
  [[noreturn]] void FailRemote(const std::string& action, const css::uno::Exception& error,
                               bool disposed);

  // Keeps track of an open workbook so that ending the office closes it first.
  void Track(const std::shared_ptr<Book>& book);
  int NextBookNumber() { return ++booksAdded_; }

  // Closes the open workbooks, asks the office to terminate, kills it after the grace
  // period, removes its profile. Later calls raise an error. Safe to call twice.
  void Quit();

 private:
  void Connect();
  [[noreturn]] void FailEnded(const std::string& doing);

  ServerOptions options_;
  OfficeProcess process_;
  bool connected_ = false;
  bool quit_ = false;
  std::chrono::steady_clock::time_point nextLivenessCheck_{};
  css::uno::Reference<css::uno::XComponentContext> remote_;
  css::uno::Reference<css::frame::XDesktop2> desktop_;
  css::uno::Reference<css::frame::XComponentLoader> loader_;
  std::vector<std::weak_ptr<Book>> books_;
  int booksAdded_ = 0;
};

// The source named in every error of this server.
inline constexpr std::string_view kErrorSource = "LibreOffice Calc";

// Throws EOleException(DISP_E_EXCEPTION) from this server with `description`.
[[noreturn]] void Fail(const std::string& description);

// A path or name quoted for a message.
std::string Quoted(std::string_view text);

}  // namespace tavlon::libreoffice
