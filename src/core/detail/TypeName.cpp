/*
 * Demangles a type's name and cuts its leading namespaces, falling back to the raw name if
 * demangling fails.
 */
#include "core/detail/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace vexora::detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drop namespaces, but not the "::" inside template arguments.
  const auto open = name.find('<');
  // The search starts at the first "<", so "a::Box<b::Item>" becomes "Box<b::Item>".
  const auto cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return name;
}

}  // namespace vexora::detail
