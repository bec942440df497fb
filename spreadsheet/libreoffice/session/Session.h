#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "spreadsheet/libreoffice/process/OfficeProcess.h"

namespace tavlon::libreoffice {

// How a session connects and ends.
struct SessionOptions {
  // How long the first call waits for the office to accept the connection.
  std::chrono::milliseconds connectTimeout{90'000};
  // How long an ending office may take to close by itself before it is killed.
  std::chrono::milliseconds quitGrace{10'000};
  // How long a load or a save may go without progress before the office is stopped. Some
  // files make the office spin without end; a real workbook, however large, reports
  // progress long before this.
  std::chrono::milliseconds stallLimit{300'000};
};

// One private office and the connection to it. The office is started at construction; the
// connection is made by the first Require(). The office ends with Quit() or with the
// destruction of the session, whichever comes first.
//
// Used from one thread, the one that created it (see OfficeProcess).
class Session {
 public:
  // Starts the office. Throws EOleSysError when it cannot be started.
  explicit Session(const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Precondition of every member call. Throws EOleException when the application has quit
  // (RPC_S_SERVER_UNAVAILABLE) or the office has ended (RPC_E_DISCONNECTED); connects on the first
  // call, waiting at most the connect timeout. The office's liveness is looked at every few
  // milliseconds, so that calls answered without the office stay cheap.
  void Require();

  // Whether the office is connected and running, and Quit has not been called.
  bool Serving();
  // Whether a Require() has connected to the office (it may have ended since).
  bool Connected() const { return connected_; }

  // REQUIRES: Require() has succeeded.
  const css::uno::Reference<css::frame::XComponentLoader>& Loader() const { return loader_; }

  // Turns an exception of a remote call into the EOleException a user sees: a clear word
  // when the office has died, else `action` with the office's reason. `disposed` tells that
  // the exception was a DisposedException, the first sign of a broken connection.
  [[noreturn]] void FailRemote(const std::string& action, const css::uno::Exception& error,
                               bool disposed);

  // Runs `call`, a load or a save in the office, with a status indicator to hand the office
  // (as the StatusIndicator of its media descriptor), where it reports its progress: a bar
  // value above every earlier one of its phase, or a new phase (a bar that cycles is no
  // progress). When the office goes the stall limit without progress, its processes are killed and
  // the call ends; this then throws EOleException (DISP_E_EXCEPTION, not an application gone)
  // "LibreOffice made no progress for N seconds while `doing`; it has been stopped", and the
  // session has quit (Stalled()). Otherwise what `call` returns or throws passes on.
  // REQUIRES: Require() has succeeded.
  void Watched(
      const std::string& doing,
      const std::function<void(const css::uno::Reference<css::task::XStatusIndicator>&)>& call);

  // Whether the office was stopped because a load or a save made no progress: the session
  // has quit, but no fault of the office's other workbooks; a new session can go on.
  bool Stalled() const { return stalled_; }

  // Asks the office to terminate, kills it after the grace period, removes its profile.
  // Documents still open in it are lost: close them first. Later calls raise an error.
  // Safe to call twice.
  void Quit();

 private:
  void Connect();
  [[noreturn]] void FailEnded(const std::string& doing);
  [[noreturn]] void FailStalled(const std::string& doing);

  SessionOptions options_;
  OfficeProcess process_;
  bool connected_ = false;
  bool quit_ = false;
  bool stalled_ = false;
  std::chrono::steady_clock::time_point nextLivenessCheck_{};
  css::uno::Reference<css::uno::XComponentContext> remote_;
  css::uno::Reference<css::frame::XDesktop2> desktop_;
  css::uno::Reference<css::frame::XComponentLoader> loader_;
};

// The source named in the errors of a session.
inline constexpr std::string_view kErrorSource = "LibreOffice Calc";

// Throws the error of every call after Quit (RPC_S_SERVER_UNAVAILABLE).
[[noreturn]] void FailHasQuit();

// Throws the error of a remote call that failed while the office still runs: "LibreOffice
// could not `action`", with the office's reason.
[[noreturn]] void FailRemoteCall(const std::string& action, const css::uno::Exception& error);

}  // namespace tavlon::libreoffice
