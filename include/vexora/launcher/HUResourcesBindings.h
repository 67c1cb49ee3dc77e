#pragma once
// The scripts' front to the resource registry: registers the binding module
// "resources" (see ScriptBindings) with the classes HUResources, TextAsset,
// Sprite, Texture2D and Template. Call it before a script host loads the
// hot-update assembly, and before metadata images are written for a build,
// so that the module is opened and described. Calling it again replaces the
// module with the same one. Main thread only.

#include <string_view>

namespace vexora {

// The module's name in the binding registry and in metadata images.
inline constexpr std::string_view kHUResourcesBindingsModule = "resources";

void RegisterHUResourcesBindings();

}  // namespace vexora
