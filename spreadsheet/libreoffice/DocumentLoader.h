#pragma once

#include <memory>
#include <string>

namespace tavlon::libreoffice {

class Book;
class Session;

// A new, empty spreadsheet with one sheet, named "Book<n>".
// REQUIRES: session.Require() has succeeded.
std::shared_ptr<Book> AddBook(Session& session);

// Opens the spreadsheet at `path` hidden, read-only, with macros never run and every
// question of the office refused, so that no dialog ever waits. Throws EOleException,
// naming the file, when it is missing, a folder, unreadable, not a spreadsheet, protected
// by a password, or damaged. REQUIRES: session.Require() has succeeded.
std::shared_ptr<Book> OpenBook(Session& session, const std::string& path);

}  // namespace tavlon::libreoffice
