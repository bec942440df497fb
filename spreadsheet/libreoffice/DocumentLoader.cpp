#include "spreadsheet/libreoffice/DocumentLoader.h"

#include <filesystem>
#include <mutex>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/BrokenPackageRequest.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/io/IOException.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/task/DocumentMSPasswordRequest.hpp>
#include <com/sun/star/task/DocumentMSPasswordRequest2.hpp>
#include <com/sun/star/task/DocumentPasswordRequest.hpp>
#include <com/sun/star/task/DocumentPasswordRequest2.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XStatusIndicator.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include "spreadsheet/libreoffice/session/Session.h"
#include "spreadsheet/libreoffice/uno/UnoProperties.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"
#include "spreadsheet/model/ServerErrors.h"
#include "spreadsheet/model/SourceFile.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::FailOpen;
namespace fs = std::filesystem;

// Answers every question of the office during a load by aborting it, and remembers what
// was asked so that the failure can be worded. Called on the office's bridge threads.
class RefusingHandler : public cppu::WeakImplHelper1<css::task::XInteractionHandler> {
 public:
  void SAL_CALL handle(const Reference<css::task::XInteractionRequest>& request) override {
    Any asked = request->getRequest();
    {
      std::lock_guard lock(mutex_);
      if (asked.has<css::task::DocumentPasswordRequest>() ||
          asked.has<css::task::DocumentPasswordRequest2>() ||
          asked.has<css::task::DocumentMSPasswordRequest>() ||
          asked.has<css::task::DocumentMSPasswordRequest2>()) {
        password_ = true;
      } else if (asked.has<css::document::BrokenPackageRequest>()) {
        broken_ = true;
      }
    }
    for (const Reference<css::task::XInteractionContinuation>& choice :
         request->getContinuations()) {
      Reference<css::task::XInteractionAbort> abort(choice, UNO_QUERY);
      if (abort.is()) {
        abort->select();
        return;
      }
    }
  }

  bool AskedPassword() {
    std::lock_guard lock(mutex_);
    return password_;
  }
  bool FoundBroken() {
    std::lock_guard lock(mutex_);
    return broken_;
  }

 private:
  std::mutex mutex_;
  bool password_ = false;
  bool broken_ = false;
};

}  // namespace

void WithActionsLocked(const Reference<css::lang::XComponent>& document,
                       const std::function<void()>& writes) {
  Reference<css::document::XActionLockable> lockable(document, UNO_QUERY_THROW);
  lockable->addActionLock();
  try {
    writes();
  } catch (...) {
    lockable->removeActionLock();
    throw;
  }
  lockable->removeActionLock();
}

void WithRowHeightsUnfitted(const Reference<css::lang::XComponent>& document,
                            const std::function<void()>& writes) {
  Reference<css::beans::XPropertySet> settings(document, UNO_QUERY_THROW);
  const rtl::OUString kFitting("IsAdjustHeightEnabled");
  bool fitting = false;
  settings->getPropertyValue(kFitting) >>= fitting;
  if (!fitting) {
    writes();
    return;
  }
  settings->setPropertyValue(kFitting, css::uno::Any(false));
  try {
    writes();
  } catch (...) {
    settings->setPropertyValue(kFitting, css::uno::Any(true));
    throw;
  }
  settings->setPropertyValue(kFitting, css::uno::Any(true));
}

void CloseDocument(const Reference<css::lang::XComponent>& document) {
  try {
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
  } catch (const css::uno::Exception&) {
    try {
      document->dispose();
    } catch (const css::uno::Exception&) {
    }
  }
}

Reference<css::lang::XComponent> NewSpreadsheet(Session& session) {
  return session.Loader()->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                Properties({Property("Hidden", Any(true))}));
}

Reference<css::lang::XComponent> LoadSpreadsheet(Session& session, const fs::path& source) {
  spreadsheet::CheckSourceFile(source);
  rtl::Reference<RefusingHandler> handler(new RefusingHandler);
  std::vector<css::beans::PropertyValue> properties = {
      Property("Hidden", Any(true)),
      Property("ReadOnly", Any(true)),
      Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
      Property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE)),
      Property("InteractionHandler", Any(Reference<css::task::XInteractionHandler>(handler.get()))),
  };
  Reference<css::lang::XComponent> document;
  // A failed load throws or returns nothing; what the handler was asked says why.
  session.Watched("reading " + spreadsheet::Quoted(source.string()),
                  [&](const Reference<css::task::XStatusIndicator>& progress) {
                    properties.push_back(Property("StatusIndicator", Any(progress)));
                    try {
                      document = session.Loader()->loadComponentFromURL(
                          FileUrl(source.string()), "_blank", 0, Properties(properties));
                    } catch (const css::lang::IllegalArgumentException&) {
                    } catch (const css::io::IOException&) {
                    }
                  });
  if (handler->AskedPassword()) {
    if (document.is()) CloseDocument(document);
    FailOpen(source, "the workbook is protected by a password");
  }
  if (!document.is()) {
    if (handler->FoundBroken()) FailOpen(source, "the file is damaged");
    FailOpen(source, "the file is damaged or is not a workbook LibreOffice can read");
  }
  if (!Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY).is()) {
    // A text file, for one, opens as a text document.
    CloseDocument(document);
    FailOpen(source, "it is not a spreadsheet");
  }
  // Opened read-only, the file is neither locked nor written; its cells still take changes
  // in memory, as a workbook opened read-only in Excel does.
  Reference<css::beans::XPropertySet>(document, UNO_QUERY_THROW)
      ->setPropertyValue("IsChangeReadOnlyEnabled", Any(true));
  return document;
}

}  // namespace tavlon::libreoffice
