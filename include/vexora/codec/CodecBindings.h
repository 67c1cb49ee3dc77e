#pragma once
// The script bindings of the byte and cipher helpers (module "codec"): Des,
// DESHelper, Base64, Md5, Hex, ByteOrder and the data helpers of
// UtilsExtend. Call once before a script host opens its modules.

namespace vexora {

void RegisterCodecBindings();

}  // namespace vexora
