/*
 * Converts an update item's hash text to a Hash128, parsing it afresh on each call.
 */
#include "vexora/launcher/UpdateItem.h"

namespace vexora {

Hash128 UpdateItem::GetHash() const { return Hash128::Parse(Hash); }

}  // namespace vexora
