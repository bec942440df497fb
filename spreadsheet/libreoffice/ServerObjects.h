#pragma once

#include <cstdint>
#include <memory>

#include "merge/automation/Variant.h"

namespace tavlon::libreoffice {

class Book;
class Session;

// The application object: WorkBooks, EnableEvents, Quit.
automation::DispatchRef MakeApplication(std::shared_ptr<Session> session);

// A worksheet object: Name, UsedRange, Cells. REQUIRES: 0 <= index < book->SheetCount().
automation::DispatchRef MakeWorksheet(std::shared_ptr<Session> session, std::shared_ptr<Book> book,
                                      std::int32_t index);

}  // namespace tavlon::libreoffice
