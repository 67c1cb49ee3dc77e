// The feature modules' script bindings, registered once for the whole
// suite as an application registers them at start.

#include <gtest/gtest.h>

#include "vexora/codec/CodecBindings.h"
#include "vexora/net/NetBindings.h"
#include "vexora/utils/UtilsBindings.h"

namespace {

class FeatureBindings : public ::testing::Environment {
 public:
  void SetUp() override {
    vexora::RegisterNetBindings();
    vexora::RegisterCodecBindings();
    vexora::RegisterUtilsBindings();
  }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new FeatureBindings);

}  // namespace
