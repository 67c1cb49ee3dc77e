/*
 * Checks the mapping between layer numbers and names, and the bit masks built from names.
 */
#include "vexora/core/LayerMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/core/TagManager.h"

namespace vexora {
namespace {

class LayerMaskTest : public ::testing::Test {
 protected:
  // The names are static and shared by all tests, so they are reset both before and after each
  // one.
  LayerMaskTest() { TagManager::ResetToDefaults(); }
  ~LayerMaskTest() override { TagManager::ResetToDefaults(); }
};

TEST_F(LayerMaskTest, BuiltInLayerNames) {
  const std::vector<std::pair<int, std::string>> layers = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {3, ""}, {4, "Water"}, {5, "UI"},
      {6, ""},        {8, ""},              {31, ""},             {-1, ""}, {32, ""},
  };
  for (const auto& [layer, name] : layers) {
    EXPECT_EQ(LayerMask::LayerToName(layer), name) << "layer " << layer;
    // Several layers have no name, so an empty name cannot be mapped back to a number.
    if (!name.empty()) {
      EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    }
  }
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);  // unnamed layers are not found by ""
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("ui"), -1);
}

TEST_F(LayerMaskTest, GetMaskSetsOneBitPerKnownName) {
  EXPECT_EQ(LayerMask::GetMask(), 0);
  EXPECT_EQ(LayerMask::GetMask("Default"), 1);
  // Unknown and empty names add no bit: UI is bit 5 and Water bit 4, which makes 32 + 16 = 48.
  EXPECT_EQ(LayerMask::GetMask("UI", "Water", "NoSuchLayer", ""), (1 << 5) | (1 << 4));
  const std::vector<std::string> names = {"Ignore Raycast", "UI"};
  EXPECT_EQ(LayerMask::GetMask(names), (1 << 2) | (1 << 5));
}

TEST_F(LayerMaskTest, ProjectLayersAndTheTopBit) {
  EXPECT_TRUE(TagManager::SetLayerName(8, "Ground"));
  EXPECT_TRUE(TagManager::SetLayerName(31, "Top"));
  EXPECT_FALSE(TagManager::SetLayerName(32, "Beyond"));
  EXPECT_FALSE(TagManager::SetLayerName(-1, "Below"));
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::LayerToName(8), "Ground");
  EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);

  const LayerMask mask = LayerMask::GetMask("Ground", "Top");
  // Bit 31 is the sign bit of an int, so the value is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(mask.value), (1u << 8) | (1u << 31));
  EXPECT_NE(mask & (1 << 8), 0);  // reads as an int

  TagManager::ResetToDefaults();
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::LayerToName(31), "");
}

TEST_F(LayerMaskTest, ASharedNameFindsTheLowerLayer) {
  // Layer 12 is named first, so finding 9 shows that the lower number wins, not the earlier call.
  // Emptying layer 9's name lets 12 be found.
  TagManager::SetLayerName(12, "Effects");
  TagManager::SetLayerName(9, "Effects");
  EXPECT_EQ(LayerMask::NameToLayer("Effects"), 9);
  TagManager::SetLayerName(9, "");
  EXPECT_EQ(LayerMask::NameToLayer("Effects"), 12);
}

}  // namespace
}  // namespace vexora
