#pragma once
// The build settings file the engine reads: the given one as it is, or,
// with --update-url, a private copy with UpdateHost replaced. The copy
// lives in the data folder (owner-only) until Discard(), which the shell
// calls once the engine has read it, so no settings (keys) stay behind.

#include <filesystem>

#include "LaunchOptions.h"

namespace vexora::launchtool {

class LaunchSettings {
 public:
  // Throws std::runtime_error (unreadable file, or --update-url with a
  // settings file that is not a JSON object).
  static LaunchSettings Prepare(const Options& options);
  ~LaunchSettings();
  LaunchSettings(LaunchSettings&& other) noexcept;
  LaunchSettings& operator=(LaunchSettings&&) = delete;

  const std::filesystem::path& file() const { return file_; }
  void Discard();

 private:
  LaunchSettings(std::filesystem::path file, bool owned) : file_(std::move(file)), owned_(owned) {}
  std::filesystem::path file_;
  bool owned_ = false;
};

}  // namespace vexora::launchtool
