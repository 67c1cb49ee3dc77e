#include "vexora/launcher/AssetBundleUpdate.h"

namespace vexora {

std::int64_t AssetBundleUpdate::downloadSize = 0;
std::int64_t AssetBundleUpdate::downloadSpeed = 0;
std::int64_t AssetBundleUpdate::curDataSize = 0;

}  // namespace vexora
