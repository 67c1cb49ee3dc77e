#pragma once
// The packaged data folder as the services see it: its path form per
// platform, relative paths kept inside it, and file-name masks.

#include <filesystem>
#include <string>
#include <string_view>

#include "vexora/core/RuntimePlatform.h"

namespace vexora::detail {

// The data-folder path for `platform` whose packaged data location is
// `packaged`: "jar:file://" + packaged + "!/assets/" on Android (where it
// is the package file); elsewhere the folder as a generic path ending with
// "/", or "./" when `packaged` is empty.
std::string DataFolderPath(RuntimePlatform platform, const std::filesystem::path& packaged);

// `folder` + `relative`, after checking that `relative` names something at
// or below the folder: not absolute, and no ".." step that climbs above
// it (counted lexically). Throws std::invalid_argument otherwise.
std::string InsideDataFolder(std::string_view folder, std::string_view relative);

// Whether the file name `name` matches `mask`: "*" any run of characters
// (code points), "?" exactly one, anything else itself, case counting.
bool MatchesFileMask(std::string_view name, std::string_view mask);

}  // namespace vexora::detail
