#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeExcel.h"

// The state every object of the in-memory server shares: the data and the server's view of
// it. Internal to tests/support.
namespace tavlon::testsupport::detail {

struct ServerCore {
  std::map<std::string, std::shared_ptr<FakeWorkbook>> files;
  std::vector<std::shared_ptr<FakeWorkbook>> added;
  std::vector<std::string> opened;
  std::vector<SaveRecord> saves;

  bool eventsEnabled = true;
  bool servesFilledCells = true;  // Worksheet.NextFilledCells
  bool quit = false;
  int liveObjects = 0;
};

// The application object the factory hands out.
automation::DispatchRef MakeApplication(const std::shared_ptr<ServerCore>& core);

}  // namespace tavlon::testsupport::detail
