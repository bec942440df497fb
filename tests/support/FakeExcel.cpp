/*
 * Ties together three shared states: the server's data, the call log and the planned failures.
 * Tests prepare and read them through this class while the objects from its factory work on the
 * same states. A failure planned, or a file added, after the factory was taken therefore still
 * takes effect.
 */
#include "tests/support/FakeExcel.h"

#include "tests/support/ServerCore.h"

namespace tavlon::testsupport {

FakeExcel::FakeExcel()
    : core_(std::make_shared<detail::ServerCore>()),
      log_(std::make_shared<CallLog>()),
      faults_(std::make_shared<FaultPlan>()) {}
FakeExcel::~FakeExcel() = default;

// The returned reference is to the very book the file table holds, so sheets and cells can be
// added to it after this call.
FakeWorkbook& FakeExcel::AddFile(const std::string& path, std::string bookName) {
  auto book = std::make_shared<FakeWorkbook>(std::move(bookName));
  core_->files[path] = book;
  return *book;
}

void FakeExcel::WithoutFilledCells() { core_->servesFilledCells = false; }

automation::ServerFactory FakeExcel::Factory() {
  // The factory captures the shared data and not this object, so it stays usable after this object
  // is gone.
  std::shared_ptr<detail::ServerCore> core = core_;
  // The log sees a call before a failure is injected into it, so failed calls are logged.
  return Record(InjectFaults([core] { return detail::MakeApplication(core); }, faults_), log_);
}

const std::vector<LoggedCall>& FakeExcel::Calls() const { return log_->calls; }
std::vector<std::string> FakeExcel::CallTexts() const { return log_->Texts(); }
std::size_t FakeExcel::ResolveCount() const { return log_->resolves; }
void FakeExcel::ClearLog() { log_->Clear(); }

void FakeExcel::FailCall(std::size_t n, Fault fault) { faults_->FailCall(n, std::move(fault)); }

void FakeExcel::FailMember(std::string object, std::string member, Fault fault, int occurrence) {
  faults_->FailMember(std::move(object), std::move(member), std::move(fault), occurrence);
}

const std::vector<std::string>& FakeExcel::OpenedPaths() const { return core_->opened; }
const std::vector<SaveRecord>& FakeExcel::Saves() const { return core_->saves; }

std::vector<const FakeWorkbook*> FakeExcel::AddedWorkbooks() const {
  std::vector<const FakeWorkbook*> books;
  // The pointers own nothing; the books belong to the server's data.
  for (const auto& book : core_->added) books.push_back(book.get());
  return books;
}

bool FakeExcel::EventsEnabled() const { return core_->eventsEnabled; }
bool FakeExcel::HasQuit() const { return core_->quit; }
int FakeExcel::LiveObjects() const { return core_->liveObjects; }

}  // namespace tavlon::testsupport
