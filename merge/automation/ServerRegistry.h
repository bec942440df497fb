#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "merge/automation/Variant.h"

namespace tavlon::automation {

// Starts a server and returns its top-level object. Throws EOleSysError when the server
// cannot be started; any other exception passes through creation unchanged.
using ServerFactory = std::function<DispatchRef()>;

// Maps automation names ("Excel.Application") to the servers behind them, the way the
// system's class registry does. Names compare ignoring ASCII case.
class ServerRegistry {
 public:
  // The process-wide registry that CreateOleObject uses.
  static ServerRegistry& Global();

  // Registers `factory` under `name`, replacing what was there; returns the factory that
  // was replaced (empty when none).
  ServerFactory Register(std::string_view name, ServerFactory factory);
  void Unregister(std::string_view name);

  // Throws EOleSysError(hresult::kInvalidClassString) for an unregistered name.
  DispatchRef Create(std::string_view name) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, ServerFactory, std::less<>> factories_;
};

// Creates the object registered under `name` in the global registry.
// Throws EOleSysError when the name is unknown or the server cannot start.
Variant CreateOleObject(std::string_view name);

// Puts `factory` under `name` for the lifetime of this object, then restores what was
// registered before. For tests that stand a server in for the real one.
class ScopedServerRegistration {
 public:
  ScopedServerRegistration(std::string_view name, ServerFactory factory);
  ~ScopedServerRegistration();
  ScopedServerRegistration(const ScopedServerRegistration&) = delete;
  ScopedServerRegistration& operator=(const ScopedServerRegistration&) = delete;

 private:
  std::string name_;
  ServerFactory previous_;
};

}  // namespace tavlon::automation
