/*
 * Exercises calls made by name on an object held in a Variant: the resolve and invoke steps behind
 * a call, the kind and arguments the server receives, write-back through by-reference arguments,
 * the life of the held object, and the exceptions of failed calls. Where a server is needed it is
 * a RecordingObject, whose handlers inspect what arrived and whose log keeps resolves, invokes and
 * releases in order. The objects write to that log even while being destroyed, so a test declares
 * its log before the Variants that hold them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"
#include "tests/automation/RecordingObject.h"

namespace tavlon::automation {
namespace {

using testing::RecordingObject;
using Log = std::vector<std::string>;

// application.Books returns a fresh books object each time; books.Item(i) gives a number.
struct Fixture {
  // Declared before app, so it is destroyed after it and the final "release app" still has a log
  // to go to.
  Log log;
  Variant app;

  Fixture() {
    auto application = std::make_shared<RecordingObject>(&log, "app");
    // The handler keeps a pointer to this fixture, so the fixture must not be copied or moved
    // while app can still be called.
    application->AddMember("Books", [this](InvokeKind, std::span<const Argument>) {
      auto books = std::make_shared<RecordingObject>(&log, "books");
      books->AddMember("Item", [](InvokeKind, std::span<const Argument> args) {
        return Variant(args[0].Value().ToInteger() * 10);
      });
      // The returned Variant holds the only reference left once the handler ends, so each books
      // object dies with the expression that asked for it.
      return Variant(DispatchRef(books));
    });
    app = Variant(DispatchRef(application));
  }
};

TEST(LateBinding, EveryStepOfAChainIsOneResolveAndOneInvokeMadeAfresh) {
  Fixture f;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(f.app.Get("Books").Get("Item", {2}), Variant(20));
  }
  // Both rounds log the same five lines, which shows that no resolved name is reused. Get without
  // arguments arrives as "get" and with arguments as "prop". There is no "release app", because
  // the fixture still holds that object.
  const Log expected = {"resolve app.Books",      "invoke get app.Books", "resolve books.Item",
                        "invoke prop books.Item", "release books",        "resolve app.Books",
                        "invoke get app.Books",   "resolve books.Item",   "invoke prop books.Item",
                        "release books"};
  EXPECT_EQ(f.log, expected);
}

TEST(LateBinding, EachCallFormReachesTheServerAsItsKindWithItsArguments) {
  Log log;
  auto object = std::make_shared<RecordingObject>(&log, "o");
  std::vector<std::pair<InvokeKind, std::vector<Variant>>> seen;
  object->AddMember("M", [&](InvokeKind kind, std::span<const Argument> args) {
    std::vector<Variant> values;
    // Values are copied out because the span only views the arguments and must not be kept after
    // the call.
    for (const Argument& a : args) values.push_back(a.Value());
    seen.emplace_back(kind, values);
    return Variant();
  });
  Variant v{DispatchRef(object)};
  v.Get("M");
  v.Get("M", {1, "two"});
  v.Put("M", 3.5);
  v.Call("M");
  v.Call("M", {true});
  // One row for each call above, in order. The argument list decides between Get and PropertyGet,
  // while Call is a Method with or without arguments, and the value given to Put arrives as its
  // single argument.
  const std::vector<std::pair<InvokeKind, std::vector<Variant>>> expected = {
      {InvokeKind::Get, {}},
      {InvokeKind::PropertyGet, {Variant(1), Variant("two")}},
      {InvokeKind::Put, {Variant(3.5)}},
      {InvokeKind::Method, {}},
      {InvokeKind::Method, {Variant(true)}},
  };
  EXPECT_EQ(seen, expected);
}

TEST(LateBinding, ByReferenceArgumentsAreReadAndWrittenThroughTheCallersVariables) {
  Log log;
  auto object = std::make_shared<RecordingObject>(&log, "o");
  object->AddMember("Swap", [](InvokeKind, std::span<const Argument> args) {
    EXPECT_TRUE(args[0].IsByRef());
    EXPECT_TRUE(args[1].IsByRef());
    EXPECT_FALSE(args[2].IsByRef());
    // A copy taken before the first Assign overwrites the variable behind args[0]; without it both
    // variables would end with the second value.
    Variant first = args[0].Value();
    args[0].Assign(args[1].Value());
    args[1].Assign(first);
    return Variant();
  });
  Variant v{DispatchRef(object)};
  std::int32_t number = 7;
  std::string text = "42";
  // Assign converts to the type of the caller's variable: the text "42" becomes the integer 42 in
  // number, and the integer 7 becomes "7" in text. The trailing 0 is a by-value argument for
  // contrast.
  v.Call("Swap", {ByRef(number), ByRef(text), 0});
  EXPECT_EQ(number, 42);
  EXPECT_EQ(text, "7");

  // Variables that are Variants take the value with its kind, so the date arrives in other still
  // as a Date and not as a number or text.
  Variant any = Date{45000.5};
  Variant other = "x";
  v.Call("Swap", {ByRef(any), ByRef(other), 0});
  EXPECT_EQ(any, Variant("x"));
  EXPECT_EQ(other, Variant(Date{45000.5}));
}

// A plain 5 has no caller's variable behind it, so Assign has nowhere to write and throws instead
// of dropping the value.
TEST(LateBinding, AssigningThroughAByValueArgumentIsATypeMismatch) {
  Argument byValue = 5;
  try {
    byValue.Assign(6);
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), hresult::kTypeMismatch);
  }
}

TEST(LateBinding, ReassigningAHolderReleasesTheObjectHeldBefore) {
  Log log;
  Variant holder{DispatchRef(std::make_shared<RecordingObject>(&log, "first"))};
  // Copying a Variant that holds an object shares the object, so the first one is released when
  // copy lets go of it, not when holder is reassigned.
  Variant copy = holder;
  holder = DispatchRef(std::make_shared<RecordingObject>(&log, "second"));
  EXPECT_TRUE(log.empty()) << "a second reference still holds the first object";
  copy = Variant();
  EXPECT_EQ(log, Log{"release first"});
  holder = 0;
  EXPECT_EQ(log, (Log{"release first", "release second"}));
}

TEST(LateBinding, AnObjectStaysAliveWhileItsOwnCallReplacesTheVariableHoldingIt) {
  Log log;
  Variant holder;
  auto object = std::make_shared<RecordingObject>(&log, "self");
  object->AddMember("Drop", [&](InvokeKind, std::span<const Argument>) {
    // Drops the only lasting reference while the object's own handler is running. The call has to
    // keep a reference of its own until the handler returns, or the object and this very handler
    // would be destroyed in mid-call.
    holder = Variant();
    return Variant("still here");
  });
  // Moved, not copied, so that no reference remains outside holder to keep the object alive by
  // accident.
  holder = DispatchRef(std::move(object));
  EXPECT_EQ(holder.Get("Drop"), Variant("still here"));
  EXPECT_EQ(log.back(), "release self");
}

struct FailureCase {
  const char* name;
  // Receives the shared test object; the cases about a Variant without an object ignore it and
  // build their own.
  std::function<void(const Variant& object)> call;
  HResult code;
  const char* message;
};

// The message is the server's description without its trailing spaces and periods, so "The file is
// locked. . " becomes "The file is locked". If nothing is left, the system text for the code is
// used, and if the code has none, its hex form: " .." with 800A03EC gives "Automation error
// 800A03EC".
TEST(LateBinding, FailedCallsRaiseOleExceptionsWithTheMessageRule) {
  Log log;
  auto object = std::make_shared<RecordingObject>(&log, "o");
  object->AddMember("Refuse", [](InvokeKind, std::span<const Argument>) -> Variant {
    throw EOleException(hresult::kException, "Server", "The file is locked. . ");
  });
  object->AddMember("Silent", [](InvokeKind, std::span<const Argument>) -> Variant {
    throw EOleException(hresult::kBadIndex, "Server", "");
  });
  object->AddMember("Odd", [](InvokeKind, std::span<const Argument>) -> Variant {
    throw EOleException(hresult::Make(0x800A03EC), "Server", " ..");
  });
  Variant v{DispatchRef(object)};
  const FailureCase cases[] = {
      {"missing member", [](const Variant& o) { o.Get("Nothing"); }, hresult::kUnknownName,
       "Unknown name"},
      {"server description trimmed", [](const Variant& o) { o.Call("Refuse"); },
       hresult::kException, "The file is locked"},
      {"system text for the code", [](const Variant& o) { o.Get("Silent"); }, hresult::kBadIndex,
       "Invalid index"},
      {"unknown code in hex", [](const Variant& o) { o.Get("Odd"); }, hresult::Make(0x800A03EC),
       "Automation error 800A03EC"},
      {"no object held", [](const Variant&) { Variant(5).Get("Name"); }, hresult::kTypeMismatch,
       "Variant does not reference an automation object (member Name)"},
      {"empty variant", [](const Variant&) { Variant().Call("Quit"); }, hresult::kTypeMismatch,
       "Variant does not reference an automation object (member Quit)"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call(v);
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError&) {
      ADD_FAILURE() << "a call must never raise EOleSysError";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace tavlon::automation
