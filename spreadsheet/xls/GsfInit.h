#pragma once

#include <gsf/gsf-utils.h>

namespace tavlon::xls {

// Initializes libgsf once for the process, before its first use.
inline void InitGsfOnce() {
  // gsf_init itself is not safe to enter from two threads at once; a static's initializer is.
  static const bool initialized = [] {
    gsf_init();
    return true;
  }();
  (void)initialized;
}

}  // namespace tavlon::xls
