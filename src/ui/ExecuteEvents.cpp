/*
 * Logs a caught exception under a caller's label, adding its message when it derives from
 * std::exception.
 */
#include "vexora/ui/ExecuteEvents.h"

#include <stdexcept>
#include <string>

#include "vexora/core/Logger.h"

namespace vexora::detail {

void LogFailureOf(std::string_view what, std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Logger::Error(std::string(what) + " failed: " + ex.what());
  } catch (...) {
    Logger::Error(std::string(what) + " failed");
  }
}

}  // namespace vexora::detail
