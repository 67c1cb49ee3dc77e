/*
 * Recognises animation files by name and checks their content before they go into a bundle. A file
 * name yields the asset type and the stem, the type then selects the parser, and a skeleton's
 * parse returns the sprite paths that are looked up once a bundle is at hand. Failures are thrown
 * as std::runtime_error, with the text saying where.
 */
#include "AnimationAssets.h"

#include <stdexcept>
#include <string_view>

#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/SkeletonData.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/Sprite.h"
#include "vexora/render/Resources.h"

namespace vexora::bundletool {

namespace {

constexpr std::string_view kSkeletonSuffix = ".skeleton.json";
constexpr std::string_view kClipSuffix = ".anim.json";

// Only s is lowered, so the suffix must be given in lower case. A name that is nothing but the
// suffix does not match, which keeps the stem from being empty. The cast is needed because
// std::tolower is undefined for negative char values.
bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
  if (s.size() <= suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

std::string AnimationAssetType(const std::string& file_name) {
  if (EndsWithNoCase(file_name, kSkeletonSuffix)) return std::string(SkeletonData::kAssetTypeName);
  if (EndsWithNoCase(file_name, kClipSuffix)) return std::string(AnimationClip::kAssetTypeName);
  return {};
}

// "Hero.Anim.JSON" gives "Hero": the case of the stem is kept, and a name with neither suffix
// comes back whole.
std::string AnimationAssetStem(const std::string& file_name) {
  for (std::string_view suffix : {kSkeletonSuffix, kClipSuffix})
    if (EndsWithNoCase(file_name, suffix)) return file_name.substr(0, file_name.size() - suffix.size());
  return file_name;
}

std::vector<std::string> CheckAnimationAsset(const std::string& type, std::span<const std::uint8_t> data,
                                             const std::string& where) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  std::string error;
  if (type == SkeletonData::kAssetTypeName) {
    auto skeleton = SkeletonData::Parse(text, where, &error);
    if (!skeleton) throw std::runtime_error(error);
    return skeleton->SpritePaths();
  }
  // Every type other than a skeleton is parsed as a clip, so callers should pass only a type that
  // AnimationAssetType gave them.
  if (!AnimationClip::Parse(text, where, &error)) throw std::runtime_error(error);
  return {};
}

void CheckSkeletonSprites(const std::shared_ptr<AssetBundle>& bundle, const std::vector<std::string>& paths,
                          const std::string& where) {
  if (paths.empty()) return;
  // Looked up through Resources itself, so the check and the client agree.
  const auto previous = Resources::bundle();
  // The current bundle is shared by all users of Resources, so it is swapped only for the lookups.
  // A missing path is remembered and thrown after the old bundle is back.
  Resources::SetBundle(bundle);
  std::string missing;
  for (const std::string& path : paths)
    if (!Resources::Load<Sprite>(path)) {
      missing = path;
      break;
    }
  Resources::SetBundle(previous);
  if (!missing.empty())
    throw std::runtime_error(where + ": a skeleton names the sprite '" + missing + "', which the bundle does not hold");
}

}  // namespace vexora::bundletool
