#pragma once
// A type's name as a developer reads it: demangled, without namespaces.

#include <string>
#include <typeinfo>

namespace vexora::detail {

std::string TypeName(const std::type_info& type);

}  // namespace vexora::detail
