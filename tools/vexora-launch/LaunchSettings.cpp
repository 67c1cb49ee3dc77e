#include "LaunchSettings.h"

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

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
  if (!options.updateUrl) return LaunchSettings(source, false);

  std::string error;
  std::optional<std::string> text = ReadFileText(source, &error);
  if (!text) throw std::runtime_error(error);
  nlohmann::ordered_json settings = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!settings.is_object()) throw std::runtime_error(source.string() + ": not a JSON object");
  std::string version;
  if (auto it = settings.find("AppVersion"); it != settings.end() && it->is_string()) version = it->get<std::string>();
  settings["UpdateHost"] = UpdateHostOf(*options.updateUrl, version);

  std::filesystem::create_directories(options.data);
  std::filesystem::path copy = options.data / (".launch-settings-" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    out << settings.dump();
    if (!out) throw std::runtime_error("cannot write " + copy.string());
  }
  return LaunchSettings(copy, true);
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
