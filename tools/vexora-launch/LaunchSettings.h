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
  // Checks the settings file first: a missing file, one that cannot be
  // read as settings, and one without "AppVersion", "ScriptName" or (unless
  // --update-url replaces it) "UpdateHost" throw, with a message that names
  // the file as the user gave it (SettingsError or std::runtime_error; so
  // does a copy that cannot be written, with the cause).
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
