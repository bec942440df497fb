#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

namespace tavlon::libreoffice {

// The UNO runtime of this process, bootstrapped on first use from the office's own type
// libraries (set as a bootstrap value, the environment is left alone) and kept for the
// life of the process. Thread-safe. Throws EOleSysError when the runtime cannot start.
css::uno::Reference<css::uno::XComponentContext> LocalContext();

}  // namespace tavlon::libreoffice
