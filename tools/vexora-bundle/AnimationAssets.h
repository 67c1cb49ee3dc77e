#pragma once
// The content build's animation assets: skeleton data ("hero.skeleton.json",
// asset type SkeletonData) and animation clips ("swing.anim.json", asset
// type AnimationClip), both checked before they ship. A skeleton's
// attachment sprites must ship in the same bundle, so that the figure
// never loads with holes in it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vexora {
class AssetBundle;
}

namespace vexora::bundletool {

// The asset type a file name gives ("SkeletonData", "AnimationClip"), or
// "" for other files.
std::string AnimationAssetType(const std::string& file_name);
// The file name without its two-part extension ("hero.skeleton.json" ->
// "hero").
std::string AnimationAssetStem(const std::string& file_name);

// Parses the asset; throws std::runtime_error with the reason when it does
// not. Returns the sprite paths a skeleton names (none for a clip).
std::vector<std::string> CheckAnimationAsset(const std::string& type, std::span<const std::uint8_t> data,
                                             const std::string& where);

// Throws std::runtime_error naming the first sprite path the bundle cannot
// give as a Sprite (looked up as Resources does).
void CheckSkeletonSprites(const std::shared_ptr<AssetBundle>& bundle, const std::vector<std::string>& paths,
                          const std::string& where);

}  // namespace vexora::bundletool
