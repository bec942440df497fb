/*
 * Checks how CreateOleObject finds a server by name and what it throws when no object results. A
 * registration lasts as long as its ScopedServerRegistration, and an inner one under the same name
 * takes precedence until its scope ends. The factories make RecordingObjects whose release lines
 * tell which server was started.
 */
#include <gtest/gtest.h>

#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "tests/automation/RecordingObject.h"

namespace tavlon::automation {
namespace {

using testing::RecordingObject;

TEST(ServerRegistry, CreatesTheRegisteredServerIgnoringTheNamesCase) {
  std::vector<std::string> log;
  ScopedServerRegistration server("Test.Application",
                                  [&] { return std::make_shared<RecordingObject>(&log, "app"); });
  Variant app = CreateOleObject("test.APPLICATION");
  EXPECT_TRUE(app.IsObject());
  // Clearing the Variant releases the object at once, so neither the registry nor the factory
  // keeps a reference to it.
  app = Variant();
  EXPECT_EQ(log, std::vector<std::string>{"release app"});
}

TEST(ServerRegistry, AScopedRegistrationStandsInAndThenRestoresTheRealServer) {
  std::vector<std::string> log;
  ScopedServerRegistration real("Test.Application",
                                [&] { return std::make_shared<RecordingObject>(&log, "real"); });
  {
    ScopedServerRegistration stand_in(
        "Test.Application", [&] { return std::make_shared<RecordingObject>(&log, "stand-in"); });
    // The result is discarded, so the object is released within this statement and its log line
    // names the server that made it.
    CreateOleObject("Test.Application");
  }
  CreateOleObject("Test.Application");
  EXPECT_EQ(log, (std::vector<std::string>{"release stand-in", "release real"}));
}

struct CreationFailure {
  const char* name;
  ServerFactory factory;  // empty: nothing registered
  HResult code;
  const char* message;
};

// An EOleSysError from the factory keeps its own code and text, while a factory that returns an
// empty reference is reported as kServerExecFailure with the system text.
TEST(ServerRegistry, CreationFailuresAreSystemErrorsCarryingTheCode) {
  const CreationFailure cases[] = {
      {"unknown name", {}, hresult::kInvalidClassString, "Invalid class string"},
      {"server cannot start",
       []() -> DispatchRef {
         throw EOleSysError(hresult::kServerExecFailure, "soffice not found");
       },
       hresult::kServerExecFailure, "soffice not found"},
      {"server gives no object", [] { return DispatchRef(); }, hresult::kServerExecFailure,
       "Server execution failed"},
  };
  for (const CreationFailure& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty for the case without a factory, so the name is unregistered there. Otherwise the
    // registration ends with this pass of the loop and cannot reach the next case.
    std::optional<ScopedServerRegistration> registration;
    if (c.factory) registration.emplace("Test.Failing", c.factory);
    try {
      CreateOleObject("Test.Failing");
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ServerRegistry, OtherFailuresOfAStartingServerPassThroughUnchanged) {
  ScopedServerRegistration broken("Test.Broken",
                                  []() -> DispatchRef { throw std::logic_error("broken"); });
  EXPECT_THROW(CreateOleObject("Test.Broken"), std::logic_error);
}

}  // namespace
}  // namespace tavlon::automation
