/*
 * Checks the list of tags: the built-in ones, adding new ones, and resetting. The list is static,
 * so the fixture resets it both before and after each test.
 */
#include "vexora/core/TagManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

class TagManagerTest : public ::testing::Test {
 protected:
  TagManagerTest() { TagManager::ResetToDefaults(); }
  ~TagManagerTest() override { TagManager::ResetToDefaults(); }
};

// The order matters, because the tests compare the whole list with Tags().
const std::vector<std::string> kBuiltIn = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                           "MainCamera", "Player",  "GameController"};

TEST_F(TagManagerTest, BuiltInTagsAreDefined) {
  EXPECT_EQ(TagManager::Tags(), kBuiltIn);
  for (const auto& tag : kBuiltIn) EXPECT_TRUE(TagManager::IsDefined(tag)) << tag;
  // Matching is exact: case and a trailing space count, and the empty text is not a tag.
  for (const char* tag : {"", "player", "Enemy", "Player "}) EXPECT_FALSE(TagManager::IsDefined(tag)) << tag;
}

TEST_F(TagManagerTest, AddTagAddsEachNameOnce) {
  EXPECT_TRUE(TagManager::AddTag("Enemy"));
  EXPECT_TRUE(TagManager::AddTag("掉落物"));
  EXPECT_FALSE(TagManager::AddTag("Enemy"));
  EXPECT_FALSE(TagManager::AddTag("Player"));
  EXPECT_FALSE(TagManager::AddTag(""));
  EXPECT_TRUE(TagManager::IsDefined("Enemy"));
  EXPECT_TRUE(TagManager::IsDefined("掉落物"));
  // New tags follow the built-in ones in the order they were added, and the three refused calls
  // leave no trace.
  std::vector<std::string> expected = kBuiltIn;
  expected.push_back("Enemy");
  expected.push_back("掉落物");
  EXPECT_EQ(TagManager::Tags(), expected);

  TagManager::ResetToDefaults();
  EXPECT_FALSE(TagManager::IsDefined("Enemy"));
  EXPECT_EQ(TagManager::Tags(), kBuiltIn);
}

}  // namespace
}  // namespace vexora
