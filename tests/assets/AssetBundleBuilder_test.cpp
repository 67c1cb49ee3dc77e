/*
 * Packs textures, text, templates and manifests into bundle bytes and loads some of the results
 * back. Each add reports whether its entry was accepted; a refusal stays in the builder, and Build
 * then fails with that same reason. The tests cover equal bytes for equal input, refused paths,
 * refused content and a manifest that survives the round trip.
 */
#include "vexora/assets/AssetBundleBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BundleFixtures.h"
#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleManifest.h"

namespace vexora {
namespace {

using Slice = AssetBundleBuilder::SpriteSlice;

// Returns a new builder holding the same three entries in the same order, so two builds can differ
// only through something the builder itself varies.
AssetBundleBuilder Sample() {
  AssetBundleBuilder b("ui_p");
  b.AddTexture("ui_p/sheet", "sheet", test::GradientPng(8, 8), {Slice{"a", {0, 0, 4, 4}}});
  b.AddTextAsset("ui_p/readme", "readme.txt", "text");
  b.AddTemplate("ui_p/canvas", "Canvas", R"({"name":"Canvas"})");
  return b;
}

TEST(AssetBundleBuilder, SameInputGivesTheSameBytes) {
  auto first = test::Build(Sample());
  auto second = test::Build(Sample());
  EXPECT_EQ(first, second);
  auto bundle = AssetBundle::LoadFromMemory(first);
  ASSERT_TRUE(bundle);
  // Names come back in the order of the Add calls; sorted, canvas would come first.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"ui_p/sheet", "ui_p/readme", "ui_p/canvas"}));

  AssetBundleBuilder changed = Sample();
  changed.AddTextAsset("ui_p/more", "more", "x");
  // Guards the equality check above, which a Build that gave constant bytes would also pass.
  EXPECT_NE(test::Build(changed), first);
}

TEST(AssetBundleBuilder, RefusesUnsafePathsAndRepeatedOnes) {
  // A std::string, not a C string, because one case has a zero byte inside the path.
  struct Case {
    std::string path;
    const char* reasonPart;
  };
  // The case with the zero byte passes its length, 8, since a bare literal would end early and
  // leave the acceptable path ui_p/a. UI_P/Taken differs from the entry added in the loop only in
  // letter case and still counts as a repeat.
  const std::vector<Case> cases = {
      {"", "is empty"},
      {"ui_p/../etc/passwd", "'..' segment"},
      {"ui_p/./a", "'.' segment"},
      {"/ui_p/a", "empty segment"},
      {"ui_p//a", "empty segment"},
      {"ui_p/a/", "empty segment"},
      {"ui_p\\a", "backslash"},
      {std::string("ui_p/a\nb"), "control character"},
      {std::string("ui_p/a\0b", 8), "control character"},
      {"INDEX.JSON", "reserved"},
      {"UI_P/Taken", "used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AssetBundleBuilder b("ui_p");
    // Gives the "used twice" case an entry to collide with, and shows that the builder accepts a
    // plain path before the bad one.
    ASSERT_TRUE(b.AddTextAsset("ui_p/taken", "taken", "1"));
    EXPECT_FALSE(b.AddTextAsset(c.path, "x", "2"));
    EXPECT_NE(b.error().find(c.reasonPart), std::string::npos) << b.error();
    // The first refusal sticks and fails the build.
    EXPECT_TRUE(b.AddTextAsset("ui_p/fine", "fine", "3"));
    std::string error;
    // Build reports the stored reason, not one of its own, so a caller that ignored the results of
    // the adds still learns what was refused first.
    EXPECT_FALSE(b.Build(&error));
    EXPECT_EQ(error, b.error());
  }
}

TEST(AssetBundleBuilder, RefusesContentThatWouldNotLoad) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each must return the
    // result of its add, which the loop checks.
    bool (*add)(AssetBundleBuilder&);
    const char* reasonPart;
  };
  // In "sprite outside", the slice starts at (4, 4) and is 8 wide and 8 high, so it would reach 12
  // on a texture of 8 by 8.
  const Case cases[] = {
      {"bad PNG",
       [](AssetBundleBuilder& b) {
         // Twenty bytes of value 7 cannot begin with the PNG signature.
         std::vector<std::uint8_t> junk(20, 7);
         return b.AddTexture("ui_p/t", "t", junk);
       },
       "not a PNG"},
      {"sprite outside",
       [](AssetBundleBuilder& b) { return b.AddTexture("ui_p/t", "t", test::GradientPng(8, 8), {Slice{"s", {4, 4, 8, 8}}}); },
       "outside"},
      {"sprite without name",
       [](AssetBundleBuilder& b) { return b.AddTexture("ui_p/t", "t", test::GradientPng(8, 8), {Slice{"", {0, 0, 1, 1}}}); },
       "no name"},
      {"bad template", [](AssetBundleBuilder& b) { return b.AddTemplate("ui_p/t", "t", "{\"name\":"); }, "template 'ui_p/t'"},
      {"no type",
       [](AssetBundleBuilder& b) {
         std::vector<std::uint8_t> data{1};
         return b.AddAsset("ui_p/t", "t", "", data);
       },
       "no type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetBundleBuilder b("ui_p");
    // Content is checked on the way in: the add itself refuses, and no Build is needed to find
    // out.
    EXPECT_FALSE(c.add(b));
    EXPECT_NE(b.error().find(c.reasonPart), std::string::npos) << b.error();
  }
}

TEST(AssetBundleBuilder, ManifestBundleCarriesTheDependencyManifest) {
  auto manifest = AssetBundleManifest::Create({{"a_p", Hash128::Parse("0000000000000000000000000000000a"), {"b_p"}},
                                               {"b_p", Hash128::Parse("0000000000000000000000000000000b"), {}}});
  ASSERT_TRUE(manifest);
  AssetBundleBuilder b("AssetBundles");
  ASSERT_TRUE(b.AddManifest("assetbundles/assetbundlemanifest", *manifest));
  auto bundle = AssetBundle::LoadFromMemory(test::Build(b));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->name(), "AssetBundles");
  // The manifest was added with a path alone but is fetched by the fixed kAssetName, so a loader
  // need not know the path.
  auto* loaded = bundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetAllDependencies("a_p"), (std::vector<std::string>{"b_p"}));
  EXPECT_EQ(loaded->GetAssetBundleHash("b_p"), Hash128::Parse("0000000000000000000000000000000b"));
}

}  // namespace
}  // namespace vexora
