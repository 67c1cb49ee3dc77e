#include "vexora/ui/ExecuteEvents.h"

#include <stdexcept>
#include <string>

#include "vexora/core/Logger.h"

namespace vexora::detail {

void LogHandlerFailure(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Logger::Error(std::string("event handler failed: ") + ex.what());
  } catch (...) {
    Logger::Error("event handler failed");
  }
}

}  // namespace vexora::detail
