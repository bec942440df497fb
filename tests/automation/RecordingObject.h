/*
 * Plays the server side of an automation call: a name is resolved to an id, and the id then
 * selects the handler to run. Each step adds a line to a log that the caller owns and that must
 * outlive the object, since the destructor writes to it too.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "merge/automation/Dispatch.h"
#include "merge/automation/OleErrors.h"

namespace tavlon::automation::testing {

// A small automation object for the layer's own tests: members are handlers by name,
// every resolve and invoke is logged, and its destruction is reported.
class RecordingObject : public Dispatch {
 public:
  using Handler = std::function<Variant(InvokeKind, std::span<const Argument>)>;

  explicit RecordingObject(std::vector<std::string>* log, std::string name = "object")
      : log_(log), name_(std::move(name)) {}
  ~RecordingObject() override { log_->push_back("release " + name_); }

  void AddMember(std::string member, Handler handler) {
    members_.push_back({std::move(member), std::move(handler)});
  }

  DispId GetIDsOfNames(std::string_view member) override {
    log_->push_back("resolve " + name_ + "." + std::string(member));
    // Ids are positions counted from 1, so the first member added gets 1. Names match exactly,
    // case included, and the first of two equal names wins.
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (members_[i].name == member) return static_cast<DispId>(i + 1);
    }
    throw EOleException(hresult::kUnknownName, name_, {});
  }

  Variant Invoke(DispId id, InvokeKind kind, std::span<const Argument> args) override {
    // Undoes the offset of GetIDsOfNames. An id that was never given out makes at() throw
    // std::out_of_range before anything is logged.
    const Member& member = members_.at(static_cast<std::size_t>(id - 1));
    log_->push_back(std::string("invoke ") + InvokeKindName(kind) + " " + name_ + "." +
                    member.name);
    return member.handler(kind, args);
  }

 private:
  struct Member {
    std::string name;
    Handler handler;
  };
  std::vector<std::string>* log_;
  std::string name_;
  std::vector<Member> members_;
};

}  // namespace tavlon::automation::testing
