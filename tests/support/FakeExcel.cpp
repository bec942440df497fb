#include "tests/support/FakeExcel.h"

#include "merge/automation/AsciiCase.h"

#include <algorithm>
#include <cctype>

#include "tests/support/ServerCore.h"

namespace tavlon::testsupport {
namespace {}  // namespace

std::string Describe(const LoggedCall& call) {
  std::string text = call.object + "." + call.member + " " + InvokeKindName(call.kind) + "(";
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    if (i > 0) text += ", ";
    if (call.args[i].byRef) text += "&";
    text += automation::Describe(call.args[i].value);
  }
  text += ")";
  if (call.failed) text += " !";
  return text;
}

namespace detail {

void ServerCore::Record(LoggedCall call) {
  calls.push_back(std::move(call));
  LoggedCall& logged = calls.back();
  ++invokes;

  const Fault* fault = nullptr;
  if (auto planned = callFaults.find(invokes); planned != callFaults.end()) {
    fault = &planned->second;
  }
  for (MemberFault& rule : memberFaults) {
    if (rule.object != logged.object ||
        !automation::EqualsIgnoringAsciiCase(rule.member, logged.member))
      continue;
    ++rule.seen;
    if (fault == nullptr && (rule.occurrence == 0 || rule.occurrence == rule.seen)) {
      fault = &rule.fault;
    }
  }
  if (fault != nullptr) {
    logged.failed = true;
    throw automation::EOleException(fault->code, "FakeExcel", fault->description);
  }
}

}  // namespace detail

FakeExcel::FakeExcel() : core_(std::make_shared<detail::ServerCore>()) {}
FakeExcel::~FakeExcel() = default;

FakeWorkbook& FakeExcel::AddFile(const std::string& path, std::string bookName) {
  auto book = std::make_shared<FakeWorkbook>(std::move(bookName));
  core_->files[path] = book;
  return *book;
}

automation::ServerFactory FakeExcel::Factory() {
  std::shared_ptr<detail::ServerCore> core = core_;
  return [core] { return detail::MakeApplication(core); };
}

const std::vector<LoggedCall>& FakeExcel::Calls() const { return core_->calls; }

std::vector<std::string> FakeExcel::CallTexts() const {
  std::vector<std::string> texts;
  texts.reserve(core_->calls.size());
  for (const LoggedCall& call : core_->calls) texts.push_back(Describe(call));
  return texts;
}

std::size_t FakeExcel::ResolveCount() const { return core_->resolves; }

void FakeExcel::ClearLog() {
  core_->calls.clear();
  core_->resolves = 0;
}

void FakeExcel::FailCall(std::size_t n, Fault fault) {
  core_->callFaults[core_->invokes + n] = std::move(fault);
}

void FakeExcel::FailMember(std::string object, std::string member, Fault fault, int occurrence) {
  core_->memberFaults.push_back(
      {std::move(object), std::move(member), std::move(fault), occurrence, 0});
}

const std::vector<std::string>& FakeExcel::OpenedPaths() const { return core_->opened; }
const std::vector<SaveRecord>& FakeExcel::Saves() const { return core_->saves; }

std::vector<const FakeWorkbook*> FakeExcel::AddedWorkbooks() const {
  std::vector<const FakeWorkbook*> books;
  for (const auto& book : core_->added) books.push_back(book.get());
  return books;
}

bool FakeExcel::EventsEnabled() const { return core_->eventsEnabled; }
bool FakeExcel::HasQuit() const { return core_->quit; }
int FakeExcel::LiveObjects() const { return core_->liveObjects; }

}  // namespace tavlon::testsupport
