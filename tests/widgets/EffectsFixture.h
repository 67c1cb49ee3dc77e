#pragma once
// The interface fixture with the widgets' effects registered.

#include "vexora/widgets/WidgetsComponents.h"
#include "vexora_test/UiFixture.h"

namespace vexora::test {

class EffectsFixture : public UiFixture {
 protected:
  EffectsFixture() { RegisterWidgetsComponents(); }
};

}  // namespace vexora::test
