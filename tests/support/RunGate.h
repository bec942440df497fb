#pragma once

#include <functional>
#include <string_view>

#include "merge/automation/ServerRegistry.h"

namespace tavlon::testsupport {

// Holds a run at a known point until the test lets it go, so that a test can act while the
// run is certainly going on, however fast the machine is. For programs built only for
// tests, which set it up from their environment:
//
//   TAVLON_TEST_GATE       a folder the test made; no gate when unset
//   TAVLON_TEST_GATE_OPEN  which Workbooks.Open call to hold, counted from 1 (default 1)
//   TAVLON_TEST_GATE_SAVE  "1": hold no Open call, but the save, once the output is
//                          complete in its temporary file and before it replaces the
//                          output file (output::SetBeforeReplaceHook)
//
// When the run gets there, the gate creates the file "held" in the folder and waits,
// before the call reaches the server (or the file its place), until the test creates
// "release" there. While it waits it calls `pump` every few milliseconds, so that a program
// can keep handling its events (a window its close requests, say). A run that no test
// releases within 15 minutes, longer than any test runs, aborts.
//
// Wraps the server registered under `name` in `registry` (see Intercept).
void InstallRunGateFromEnvironment(automation::ServerRegistry& registry, std::string_view name,
                                   std::function<void()> pump);

}  // namespace tavlon::testsupport
