#pragma once

#include <filesystem>
#include <functional>

#include <com/sun/star/lang/XComponent.hpp>

namespace tavlon::libreoffice {

class Session;

// Closes `document` without saving, whatever it holds; a refusal of the office to close it
// disposes of it instead. Failures of the office are not reported.
void CloseDocument(const css::uno::Reference<css::lang::XComponent>& document);

// Runs `writes` with the document's actions locked: the office then settles the document
// once at the end instead of after every bulk write. The lock is taken off whether `writes`
// returns or throws.
void WithActionsLocked(const css::uno::Reference<css::lang::XComponent>& document,
                       const std::function<void()>& writes);

// Runs `writes` with the office's fitting of row heights to their texts off: with it on, the
// office fits every row that a bulk write of texts or formats touches, at great cost (seconds
// per thousand rows of text), where only a text with a line break makes a row taller. The
// fitting is on again afterwards, whether `writes` returns or throws, unless it was already
// off when the call began, so that the calls nest.
void WithRowHeightsUnfitted(const css::uno::Reference<css::lang::XComponent>& document,
                            const std::function<void()>& writes);

// A new, empty spreadsheet document with one sheet, hidden.
// REQUIRES: session.Require() has succeeded.
css::uno::Reference<css::lang::XComponent> NewSpreadsheet(Session& session);

// Opens the spreadsheet at `path` (absolute) hidden, read-only, with macros never run and
// every question of the office refused, so that no dialog ever waits; its cells still take
// changes in memory. The office tells the file's format from its content; CSV files are
// read without it (see csv/CsvWorkbook.h). Throws EOleException, naming the file, when it
// is missing, a folder, unreadable, empty, not a spreadsheet, protected by a password, or
// damaged; and when the office makes no progress loading it for the session's stall limit
// (see Session::Watched), which stops the office.
// REQUIRES: session.Require() has succeeded.
css::uno::Reference<css::lang::XComponent> LoadSpreadsheet(Session& session,
                                                           const std::filesystem::path& path);

}  // namespace tavlon::libreoffice
