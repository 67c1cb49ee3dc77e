#pragma once
// Marks a scene object; it has no fields and does nothing.

#include "vexora/core/Behaviour.h"

namespace vexora {

class EditorStart : public Behaviour {};

}  // namespace vexora
