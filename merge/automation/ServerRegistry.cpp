/*
 * Keeps a locked map from lower-cased names to server factories and creates objects through it.
 * CreateOleObject and the scoped registration share the one global registry, so a temporary
 * replacement affects creation across the process.
 */
#include "merge/automation/ServerRegistry.h"

#include <utility>

#include "merge/automation/AsciiCase.h"
#include "merge/automation/OleErrors.h"

namespace tavlon::automation {
namespace {

// Automation names are case-insensitive; the registry keys them by their lower-case form.
std::string Key(std::string_view name) { return AsciiLower(name); }

}  // namespace

ServerRegistry& ServerRegistry::Global() {
  static ServerRegistry registry;
  return registry;
}

ServerFactory ServerRegistry::Register(std::string_view name, ServerFactory factory) {
  std::lock_guard lock(mutex_);
  // A new name gets an empty slot here, so the returned previous factory is empty too.
  ServerFactory& slot = factories_[Key(name)];
  ServerFactory previous = std::move(slot);
  slot = std::move(factory);
  return previous;
}

void ServerRegistry::Unregister(std::string_view name) {
  std::lock_guard lock(mutex_);
  factories_.erase(Key(name));
}

DispatchRef ServerRegistry::Create(std::string_view name) const {
  // Working on a copy lets the factory itself use the registry without deadlocking on the mutex,
  // and keeps it alive if another thread unregisters the name meanwhile.
  ServerFactory factory;
  {
    std::lock_guard lock(mutex_);
    auto found = factories_.find(Key(name));
    if (found != factories_.end()) factory = found->second;
  }
  // The factory runs outside the lock: starting a server may take a while.
  if (!factory) throw EOleSysError(hresult::kInvalidClassString);
  DispatchRef object = factory();
  if (!object) throw EOleSysError(hresult::kServerExecFailure);
  return object;
}

Variant CreateOleObject(std::string_view name) {
  return Variant(ServerRegistry::Global().Create(name));
}

ScopedServerRegistration::ScopedServerRegistration(std::string_view name, ServerFactory factory)
    : name_(name), previous_(ServerRegistry::Global().Register(name, std::move(factory))) {}

ScopedServerRegistration::~ScopedServerRegistration() {
  // Nested registrations of one name must end in reverse order, or an older factory is put back
  // over a newer one.
  if (previous_) {
    ServerRegistry::Global().Register(name_, std::move(previous_));
  } else {
    ServerRegistry::Global().Unregister(name_);
  }
}

}  // namespace tavlon::automation
