/*
 * Checks the table that tells which bundles have to be loaded before a given one. Create takes
 * bundles with their hashes and direct dependencies, refuses graphs that have no load order, and
 * yields a manifest that answers queries by name; ToJson and FromJson carry it through text. The
 * closing tests feed extremely deep nesting to the manifest reader, which returns an error, and to
 * the texture decoder, which throws.
 */
#include "vexora/assets/AssetBundleManifest.h"

#include <gtest/gtest.h>

#include <exception>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vexora/assets/AssetTypeTable.h"
#include "vexora/assets/Texture2D.h"

namespace vexora {
namespace {

using Names = std::vector<std::string>;
using Info = AssetBundleManifest::BundleInfo;

// Repeats one hex digit to the full 32, which gives each bundle of the graph a hash that is easy
// to tell apart.
Hash128 H(char digit) { return Hash128::Parse(std::string(32, digit)); }

// prefab_p -> ui_p, font_p; ui_p -> atlas_p, font_p; atlas_p -> base_p;
// font_p -> base_p; base_p and lone_p depend on nothing.
std::vector<Info> Graph() {
  // ui_p is listed twice and the names are unsorted; GetDirectDependencies must return font_p and
  // ui_p once each, in name order.
  return {{"prefab_p", H('1'), {"ui_p", "font_p", "ui_p"}},
          {"ui_p", H('2'), {"font_p", "atlas_p"}},
          {"atlas_p", H('3'), {"base_p"}},
          {"font_p", H('4'), {"base_p"}},
          {"base_p", H('5'), {}},
          {"lone_p", H('6'), {}}};
}

TEST(AssetBundleManifest, AllDependenciesComeInLoadOrderEachOnce) {
  std::string error;
  auto m = AssetBundleManifest::Create(Graph(), &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"atlas_p", "base_p", "font_p", "lone_p", "prefab_p", "ui_p"}));
  EXPECT_EQ(m->GetDirectDependencies("prefab_p"), (Names{"font_p", "ui_p"}));
  // The order is that of a depth-first walk taking direct dependencies by name and placing each
  // bundle after its own. font_p needs base_p, giving base_p, font_p; ui_p then needs atlas_p,
  // whose base_p is already placed, giving atlas_p, ui_p. The bundle asked about is left out.
  EXPECT_EQ(m->GetAllDependencies("prefab_p"), (Names{"base_p", "font_p", "atlas_p", "ui_p"}));
  // Here the walk starts with atlas_p, so font_p comes last, not second. What holds in both lists
  // is that a bundle follows everything it depends on.
  EXPECT_EQ(m->GetAllDependencies("ui_p"), (Names{"base_p", "atlas_p", "font_p"}));
  EXPECT_EQ(m->GetAllDependencies("base_p"), Names{});
  // An unknown name gives the same empty list as a bundle without dependencies; the invalid hash
  // below is what tells them apart.
  EXPECT_EQ(m->GetAllDependencies("nosuch_p"), Names{});
  EXPECT_EQ(m->GetAssetBundleHash("font_p"), H('4'));
  EXPECT_FALSE(m->GetAssetBundleHash("nosuch_p").isValid());

  // The input order makes no difference.
  auto reversed = Graph();
  // Turns round the list of bundles only; the dependency list inside each entry keeps its order.
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(AssetBundleManifest::Create(reversed)->ToJson(), m->ToJson());
}

TEST(AssetBundleManifest, StoredFormReadsBackTheSame) {
  auto m = AssetBundleManifest::Create(Graph());
  std::string error;
  auto back = AssetBundleManifest::FromJson(m->ToJson(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToJson(), m->ToJson());
  EXPECT_EQ(back->GetAllDependencies("prefab_p"), m->GetAllDependencies("prefab_p"));

  // The later texts go wrong further in: bundles is an object and not a list, an entry lacks its
  // hash, and a hash is not made of hex digits.
  for (const char* bad : {"", "{}", R"({"bundles":{}})", R"({"bundles":[{"name":"a"}]})",
                          R"({"bundles":[{"name":"a","hash":"xyz"}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(AssetBundleManifest::FromJson(bad, &error));
    EXPECT_NE(error.find("bad bundle manifest"), std::string::npos);
  }
}

TEST(AssetBundleManifest, RefusesCyclesMissingBundlesAndRepeats) {
  struct Case {
    const char* what;
    std::vector<Info> bundles;
    const char* reason;
  };
  // In "below the root" the cycle is reached from a_p, but the message names only the bundles on
  // the cycle, with the first repeated at the end: b_p -> c_p -> b_p.
  const Case cases[] = {
      {"self", {{"a_p", H('1'), {"a_p"}}}, "dependency cycle: a_p -> a_p"},
      {"three",
       {{"a_p", H('1'), {"b_p"}}, {"b_p", H('2'), {"c_p"}}, {"c_p", H('3'), {"a_p"}}},
       "dependency cycle: a_p -> b_p -> c_p -> a_p"},
      {"below the root", {{"a_p", H('1'), {"b_p"}}, {"b_p", H('2'), {"c_p"}}, {"c_p", H('3'), {"b_p"}}},
       "dependency cycle: b_p -> c_p -> b_p"},
      {"missing", {{"a_p", H('1'), {"ghost_p"}}}, "'a_p' depends on 'ghost_p', which is not a bundle of this build"},
      {"repeat", {{"a_p", H('1'), {}}, {"a_p", H('2'), {}}}, "'a_p' is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AssetBundleManifest::Create(c.bundles, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

// Stored forms come from bundles, that is from outside: nesting beyond the
// bound is refused before anything walks it.
TEST(AssetBundleManifestFromJson, RefusesNestingBeyondTheBound) {
  // The name and hash are well formed and the brackets balance, so the depth is the fault that the
  // message has to name.
  const std::string deep = R"({"bundles":[{"name":"a_p","hash":"00112233445566778899aabbccddeeff","x":)" +
                           std::string(100000, '[') + std::string(100000, ']') + "}]}";
  std::string error;
  EXPECT_FALSE(AssetBundleManifest::FromJson(deep, &error));
  EXPECT_NE(error.find("nesting deeper"), std::string::npos) << error;
}

TEST(AssetTypeTableDecode, RefusesATextureRecordNestedBeyondTheBound) {
  Texture2D pixel(1, 1, "pixel");
  // A real PNG of one pixel, so the picture gives Decode no reason to fail and the nested record
  // is what it must refuse.
  const std::vector<std::uint8_t> png = pixel.EncodeToPNG();
  const std::string record = R"({"subAssets":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  AssetSource source{"ui_p/pixel", "pixel", "Texture2D", png, record};
  try {
    AssetTypeTable::Decode(source);
    // Reached only when Decode returns normally; without it the test would pass with the message
    // in the catch block never checked.
    ADD_FAILURE() << "decoded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("nesting deeper"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vexora
