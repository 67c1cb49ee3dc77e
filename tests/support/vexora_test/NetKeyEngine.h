#pragma once
// An engine for network tests whose build settings hold a test key and IV.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <utility>

#include "vexora/core/Engine.h"

namespace vexora::test {

// Writes BuildSettings.json with `key` as NetKey and `iv` as NetIV (8 ASCII
// characters each) into `dir`, which must outlive the engine, and returns an
// engine made from `options` that reads it.
inline std::unique_ptr<Engine> NetKeyEngine(const std::filesystem::path& dir, std::string_view key,
                                            std::string_view iv, EngineOptions options = {}) {
  const auto file = dir / "BuildSettings.json";
  std::ofstream(file) << R"({"NetKey":")" << key << R"(","NetIV":")" << iv << R"("})";
  options.settings_file = file;
  return std::make_unique<Engine>(std::move(options));
}

}  // namespace vexora::test
