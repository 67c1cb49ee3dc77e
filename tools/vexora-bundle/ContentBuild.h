#pragma once
// The content build of vexora-bundle: reads a content folder, builds every
// bundle in memory, then writes the output folder in one step. Nothing is
// written unless the whole build succeeded; the output appears by a rename
// of a finished temporary folder beside it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vexora::bundletool {

struct BuildOptions {
  std::filesystem::path content;
  std::filesystem::path out;
  std::int32_t version = 0;
  // false: the update server's layout (Android/...); true: the packaged
  // data folder's layout (UpdateManifest.txt and AssetBundles/ at the top).
  bool packageLayout = false;
  // Replace an output folder left by an earlier build.
  bool force = false;
  // A file with the content signing private key (64 hex digits, as
  // vexora-scripts keygen writes it): the build also writes
  // UpdateManifest.sig (see vexora/launcher/ContentSignature.h).
  std::optional<std::filesystem::path> signingKey;
};

// The folder that holds UpdateManifest.txt and AssetBundles/ inside `out`.
std::filesystem::path PlatformFolder(const BuildOptions& options, const std::filesystem::path& out);

// Returns true on success; otherwise `error` holds a one-line reason.
// A summary of what was written goes to `report`.
bool RunBuild(const BuildOptions& options, std::string& report, std::string& error);

}  // namespace vexora::bundletool
