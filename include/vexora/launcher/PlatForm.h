#pragma once
// The platform families the game's content and scripts tell apart.

namespace vexora {

enum class PlatForm { Android = 0, IOS = 1, PC = 2 };

}  // namespace vexora
