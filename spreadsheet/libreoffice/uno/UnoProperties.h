#pragma once

#include <vector>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Sequence.hxx>

namespace tavlon::libreoffice {

// One named argument of an office call (a load or store option).
inline css::beans::PropertyValue Property(const char* name, css::uno::Any value) {
  css::beans::PropertyValue property;
  property.Name = rtl::OUString::createFromAscii(name);
  property.Value = std::move(value);
  return property;
}

// The options as the office takes them.
inline css::uno::Sequence<css::beans::PropertyValue> Properties(
    const std::vector<css::beans::PropertyValue>& properties) {
  return css::uno::Sequence<css::beans::PropertyValue>(properties.data(),
                                                       static_cast<sal_Int32>(properties.size()));
}

}  // namespace tavlon::libreoffice
