#include "spreadsheet/libreoffice/session/Session.h"

#include <csignal>
#include <mutex>
#include <thread>

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/libreoffice/session/ProgressWatchdog.h"
#include "spreadsheet/libreoffice/uno/UnoRuntime.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using automation::EOleException;
namespace hresult = automation::hresult;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

// How often a call answered without the office looks whether the office is still there.
constexpr auto kLivenessInterval = std::chrono::milliseconds(50);

// Where the office reports the progress of a load or a save. Progress is a value above every
// earlier one of the same phase, or the start of a new phase. A bar that goes back (reset,
// or a lower value) is none: the office cycles its bar when it cannot tell how far a load
// has to go, and a file that makes it fill cells without end would otherwise look busy
// forever. Called on the bridge's threads, also after the watch has ended.
class ProgressIndicator : public cppu::WeakImplHelper1<css::task::XStatusIndicator> {
 public:
  explicit ProgressIndicator(std::shared_ptr<ProgressWatchdog> watchdog)
      : watchdog_(std::move(watchdog)) {}

  void SAL_CALL start(const rtl::OUString&, sal_Int32) override {
    {
      std::lock_guard lock(mutex_);
      highest_ = -1;
    }
    watchdog_->Progress();
  }
  void SAL_CALL end() override {}
  void SAL_CALL reset() override {}
  void SAL_CALL setText(const rtl::OUString&) override {}
  void SAL_CALL setValue(sal_Int32 value) override {
    {
      std::lock_guard lock(mutex_);
      if (value <= highest_) return;
      highest_ = value;
    }
    watchdog_->Progress();
  }

 private:
  std::shared_ptr<ProgressWatchdog> watchdog_;
  std::mutex mutex_;
  sal_Int32 highest_ = -1;
};

// "5 seconds", "1 second", "1500 milliseconds": a limit as the user gave it.
std::string LimitWords(std::chrono::milliseconds limit) {
  const auto count = limit.count();
  if (count % 1000 != 0) return std::to_string(count) + " milliseconds";
  return std::to_string(count / 1000) + (count == 1000 ? " second" : " seconds");
}

}  // namespace

Session::Session(const SessionOptions& options) : options_(options) {}

Session::~Session() { Quit(); }

void FailHasQuit() {
  throw EOleException(hresult::kServerUnavailable, std::string(kErrorSource),
                      "LibreOffice Calc has quit; its objects can no longer be used");
}

void FailRemoteCall(const std::string& action, const css::uno::Exception& error) {
  std::string reason = ToUtf8(error.Message);
  throw EOleException(hresult::kException, std::string(kErrorSource),
                      "LibreOffice could not " + action + (reason.empty() ? "" : ": " + reason));
}

void Session::Require() {
  if (quit_) FailHasQuit();
  auto now = std::chrono::steady_clock::now();
  if (now >= nextLivenessCheck_) {
    nextLivenessCheck_ = now + kLivenessInterval;
    if (!process_.Running()) FailEnded("");
  }
  if (!connected_) Connect();
}

bool Session::Serving() { return !quit_ && connected_ && process_.Running(); }

void Session::FailEnded(const std::string& doing) {
  // The documents went with the office; nothing more can be done with this application.
  quit_ = true;
  std::string description = "LibreOffice ended unexpectedly (" + process_.EndDescription() + ")";
  if (!doing.empty()) description += " while " + doing;
  description += "; the workbooks open in it are lost";
  process_.Stop(std::chrono::milliseconds(0));
  throw EOleException(hresult::kDisconnected, std::string(kErrorSource), description);
}

void Session::Connect() {
  // The connection is a pipe: a write to it after the office has died must fail as an error
  // that the call reports, not end this process by SIGPIPE before it can say why.
  signal(SIGPIPE, SIG_IGN);
  Reference<css::bridge::XUnoUrlResolver> resolver =
      css::bridge::UnoUrlResolver::create(LocalContext());
  rtl::OUString url =
      ToOUString("uno:pipe,name=" + process_.PipeName() + ";urp;StarOffice.ComponentContext");
  auto deadline = std::chrono::steady_clock::now() + options_.connectTimeout;
  for (;;) {
    try {
      remote_.set(resolver->resolve(url), UNO_QUERY_THROW);
      desktop_ = css::frame::Desktop::create(remote_);
      loader_.set(desktop_, UNO_QUERY_THROW);
      connected_ = true;
      return;
    } catch (const css::connection::NoConnectException&) {
      // The office has not opened its pipe yet.
    } catch (const css::uno::Exception&) {
      // The pipe is there but the office is not ready to answer yet.
    }
    if (!process_.Running()) {
      quit_ = true;
      process_.Stop(std::chrono::milliseconds(0));
      throw EOleException(
          hresult::kServerExecFailure, std::string(kErrorSource),
          "LibreOffice ended before it could be used (" + process_.EndDescription() + ")");
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      quit_ = true;
      process_.Stop(std::chrono::milliseconds(0));
      throw EOleException(hresult::kServerExecFailure, std::string(kErrorSource),
                          "LibreOffice did not answer within " +
                              std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                 options_.connectTimeout)
                                                 .count()) +
                              " seconds of its start; it has been stopped");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void Session::Watched(
    const std::string& doing,
    const std::function<void(const Reference<css::task::XStatusIndicator>&)>& call) {
  // The watchdog kills the office from its own thread: the call then fails, as any call
  // to an office that has gone does, and the failure is put in the watchdog's words.
  auto watchdog =
      std::make_shared<ProgressWatchdog>(options_.stallLimit, [this] { process_.Kill(); });
  rtl::Reference<ProgressIndicator> indicator(new ProgressIndicator(watchdog));
  try {
    call(Reference<css::task::XStatusIndicator>(indicator.get()));
  } catch (...) {
    watchdog->Disarm();
    if (watchdog->Expired()) FailStalled(doing);
    throw;
  }
  watchdog->Disarm();
  // Killed just as the call returned: what it returned is in an office that has gone.
  if (watchdog->Expired()) FailStalled(doing);
}

void Session::FailStalled(const std::string& doing) {
  quit_ = true;
  stalled_ = true;
  process_.Stop(std::chrono::milliseconds(0));
  throw EOleException(hresult::kException, std::string(kErrorSource),
                      "LibreOffice made no progress for " + LimitWords(options_.stallLimit) +
                          " while " + doing + "; it has been stopped");
}

void Session::FailRemote(const std::string& action, const css::uno::Exception& error,
                         bool disposed) {
  if (!process_.Running() || disposed) {
    // A broken connection shows first as a disposed bridge; give the office a moment to
    // be seen as ended, so that the message says what happened to it.
    for (int i = 0; i < 20 && process_.Running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!process_.Running()) FailEnded(action);
  }
  FailRemoteCall(action, error);
}

void Session::Quit() {
  if (quit_ && !process_.Running()) return;
  quit_ = true;
  if (connected_ && process_.Running()) {
    // terminate() is a remote call that a hung office would never answer: it runs on its
    // own thread while this one waits for the process, and returns once the office is
    // gone, by itself or killed.
    Reference<css::frame::XDesktop2> desktop = desktop_;
    std::thread terminator([desktop] {
      try {
        desktop->terminate();
      } catch (const css::uno::Exception&) {
        // The connection ends with the office: that is the expected answer.
      }
    });
    process_.Stop(options_.quitGrace);
    terminator.join();
  } else {
    process_.Stop(std::chrono::milliseconds(0));
  }
  loader_.clear();
  desktop_.clear();
  remote_.clear();
}

}  // namespace tavlon::libreoffice
