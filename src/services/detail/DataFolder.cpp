/*
 * Builds the data folder's path, joins relative paths to it and matches file names against masks.
 * DataFolderPath ends its result with a slash, so InsideDataFolder can join by plain concatenation
 * once its check has passed. The check works on text alone and does not resolve symbolic links.
 */
#include "services/detail/DataFolder.h"

#include <stdexcept>

namespace vexora::detail {
namespace {

// Bytes of the UTF-8 sequence starting at `i` (a malformed byte counts as one
// character), never past the end.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the expected length, 3 for 0xE4; the loop below counts only continuation
  // bytes really present.
  std::size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  std::size_t k = 1;
  while (k < n && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
  return k;
}

}  // namespace

std::string DataFolderPath(RuntimePlatform platform, const std::filesystem::path& packaged) {
  if (platform == RuntimePlatform::Android) return "jar:file://" + packaged.generic_string() + "!/assets/";
  std::string folder = packaged.generic_string();
  if (folder.empty()) return "./";
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

std::string InsideDataFolder(std::string_view folder, std::string_view relative) {
  if (relative.starts_with('/'))
    throw std::invalid_argument("the path \"" + std::string(relative) + "\" is not relative to the data folder");
  // Counts the folders entered so far: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" reaches
  // -1 and throws.
  int depth = 0;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view step = relative.substr(start, end - start);
    if (step == "..") {
      if (--depth < 0) throw std::invalid_argument("the path \"" + std::string(relative) + "\" leaves the data folder");
    } else if (!step.empty() && step != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return std::string(folder).append(relative);
}

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  // Greedy matching with one back-track point: the last "*" seen and the
  // name position it currently stands for.
  std::size_t m = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (m < mask.size() && mask[m] == '?') {
      ++m;
      n += CharLength(name, n);
    } else if (m < mask.size() && mask[m] == name[n]) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one more character and matching restarts behind it. For "*ab" and
      // "aab", b fails on the second a, the star takes the first a, and "ab" then fits.
      m = star + 1;
      resume += CharLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace vexora::detail
