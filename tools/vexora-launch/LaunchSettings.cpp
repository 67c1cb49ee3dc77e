#include "LaunchSettings.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>

#include "vexora/core/BuildSettings.h"

namespace vexora::launchtool {

namespace {

// A host alone gets the version folder added; a full base address is
// taken apart again, since the update address is built from the host.
std::string UpdateHostOf(std::string base, const std::string& version) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string suffix = "/download/kvnp/" + version;
  if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
    base.resize(base.size() - suffix.size());
  return base;
}

}  // namespace

LaunchSettings LaunchSettings::Prepare(const Options& options) {
  const std::filesystem::path source = options.settings ? *options.settings : options.package / "BuildSettings.json";
  std::error_code ec;
  if (!std::filesystem::exists(source, ec))
    throw std::runtime_error("the settings file " + source.string() + " is missing");
  // Checked here, on the user's file, so that every message names it (the
  // engine may read a private copy) and a start never runs without what
  // it needs: without AppVersion the update address has no version folder.
  const BuildSettings checked = BuildSettings::FromFile(source);
  (void)checked.AppVersion();
  (void)checked.ScriptName();
  if (!options.updateUrl) {
    (void)checked.UpdateHost();
    return LaunchSettings(source, false);
  }

  std::string error;
  std::optional<std::string> text = ReadFileText(source, &error);
  if (!text) throw std::runtime_error(error);
  nlohmann::ordered_json settings = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!settings.is_object()) throw std::runtime_error(source.string() + ": not a JSON object");
  settings["UpdateHost"] = UpdateHostOf(*options.updateUrl, checked.AppVersion());

  std::filesystem::create_directories(options.data);
  std::filesystem::path copy = options.data / (".launch-settings-" + std::to_string(::getpid()) + ".json");
  LaunchSettings prepared(copy, true);  // removes a half-written copy on the way out
  const std::string bytes = settings.dump();
  errno = 0;
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  if (out) std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  out << bytes;
  out.close();
  if (!out) {
    const int cause = errno;
    throw std::runtime_error("cannot prepare the settings of " + source.string() + " with --update-url: writing into " +
                             options.data.string() + " failed: " +
                             (cause != 0 ? std::strerror(cause) : "an input/output error"));
  }
  return prepared;
}

LaunchSettings::LaunchSettings(LaunchSettings&& other) noexcept
    : file_(std::move(other.file_)), owned_(std::exchange(other.owned_, false)) {}

LaunchSettings::~LaunchSettings() { Discard(); }

void LaunchSettings::Discard() {
  if (!owned_) return;
  std::error_code ec;
  std::filesystem::remove(file_, ec);
  owned_ = false;
}

}  // namespace vexora::launchtool
