/*
 * Gives the name of a metadata matching mode, or "Unknown" for other values.
 */
#include "vexora/script/HomologousImageMode.h"

namespace vexora {

std::string_view ToString(HomologousImageMode mode) {
  switch (mode) {
    case HomologousImageMode::Consistent: return "Consistent";
    case HomologousImageMode::SuperSet: return "SuperSet";
  }
  return "Unknown";
}

}  // namespace vexora
