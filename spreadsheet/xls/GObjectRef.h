#pragma once

#include <glib-object.h>

#include <memory>

namespace tavlon::xls {

struct GObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};

// Owns one reference to a GObject (a libgsf input or container) and drops it when it goes.
// Take over only references that are the caller's to drop, as libgsf's *_new and
// child_by_* functions return them.
template <typename T>
using GObjectRef = std::unique_ptr<T, GObjectUnref>;

}  // namespace tavlon::xls
