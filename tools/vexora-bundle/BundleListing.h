#pragma once
// `vexora-bundle list`: what a bundle file holds, one line per asset and
// one indented line per sub-asset; for the manifest bundle also each
// bundle's hash and dependencies.

#include <filesystem>
#include <string>

namespace vexora::bundletool {

// Returns true on success with the listing in `text`; otherwise `error`
// holds a one-line reason.
bool ListBundle(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace vexora::bundletool
