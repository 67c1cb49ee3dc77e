#pragma once
// A build-settings file or value that cannot be used, or a setting a module
// needs that is missing. The message names the file and the key, never the
// value (the settings hold keys and IVs).

#include <stdexcept>
#include <string>

namespace vexora {

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vexora
