/*
 * Tests the binary images that describe a script module's classes and members.
 * MetadataImage::Write puts a module in normal form, serialises it and closes with a SHA-256
 * digest; Read checks all that before it fills its output; Check compares the result with the
 * running module under a chosen mode. The first tests take these steps one at a time, with images
 * damaged by hand. The HostMetadata tests then send images through a script host, where
 * ScriptBindings supplies the running module, so what is registered at the moment of loading
 * decides the outcome.
 */
#include "vexora/script/MetadataImage.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/script/ScriptBindings.h"

namespace vexora {
namespace {

using Kind = ScriptModuleInterface::MemberKind;
using Code = LoadImageErrorCode;

// Lists "Shop" before "Item" on purpose, so that normalising visibly changes the order. Tests that
// edit a fresh copy rely on this order: index 0 is Shop and index 1 is Item until Normalise runs.
ScriptModuleInterface Shop(std::uint32_t version = 3) {
  ScriptModuleInterface m;
  m.name = "shop";
  m.version = version;
  m.classes = {{"Shop", {{"Buy", Kind::Function}, {"open", Kind::Property}}},
               {"Item", {{"price", Kind::Field}, {"Use", Kind::Method}}}};
  return m;
}

// Recomputes the trailing digest, so that a hand-made body reaches the
// body checks.
std::vector<std::uint8_t> Reseal(std::vector<std::uint8_t> image) {
  // Cuts off the old 32-byte digest. The image must be at least that long, or the unsigned
  // subtraction wraps around.
  image.resize(image.size() - 32);
  unsigned char digest[32];
  unsigned int size = 0;
  // The digest covers everything before it, the magic and the format version included.
  EVP_Digest(image.data(), image.size(), digest, &size, EVP_sha256(), nullptr);
  image.insert(image.end(), digest, digest + 32);
  return image;
}

// Compares with a normalised copy, because Write sorts and the order given in Shop() is not kept.
TEST(MetadataImage, RoundTripsAModuleInNormalForm) {
  ScriptModuleInterface read;
  ASSERT_EQ(MetadataImage::Read(MetadataImage::Write(Shop()), read), Code::OK);
  ScriptModuleInterface expected = Shop();
  expected.Normalise();
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read.classes[0].name, "Item");  // sorted
  // Writing is deterministic, so the content build's images are stable.
  EXPECT_EQ(MetadataImage::Write(Shop()), MetadataImage::Write(expected));
}

TEST(MetadataImage, RefusesDamagedImages) {
  const std::vector<std::uint8_t> good = MetadataImage::Write(Shop());
  struct Case {
    const char* what;
    // A function, so that each row damages its own copy of the good image and no change carries
    // over to the next row.
    std::function<std::vector<std::uint8_t>()> make;
    Code code;
  };
  // Offsets in the image: magic at 0, format version at 4, name length at 6, "shop" at 8, module
  // version at 12, class count at 16. Rows that call Reseal carry a correct digest and so must be
  // caught by a check of the content; the others may fall to the digest. The newer format is left
  // unsealed yet must be reported as unsupported, so the version has to be looked at before the
  // digest.
  const Case cases[] = {
      {"nothing", [] { return std::vector<std::uint8_t>{}; }, Code::BadImageFormat},
      {"a Lua chunk", [] { return test::Bytes("return 1"); }, Code::BadImageFormat},
      {"another magic", [&] { auto b = good; b[0] = 'W'; return b; }, Code::BadImageFormat},
      {"a flipped body byte", [&] { auto b = good; b[12] ^= 0x20; return b; }, Code::BadImageFormat},
      {"a flipped digest byte", [&] { auto b = good; b.back() ^= 1; return b; }, Code::BadImageFormat},
      {"cut short", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 1); }, Code::BadImageFormat},
      {"the header only", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 6); },
       Code::BadImageFormat},
      {"format version 0", [&] { auto b = good; b[4] = 0; return Reseal(b); }, Code::BadImageFormat},
      {"a newer format", [&] { auto b = good; b[4] = 2; return b; }, Code::UnsupportedImageFormatVersion},
      {"a trailing byte under a good digest",
       [&] { auto b = good; b.insert(b.end() - 32, 0); return Reseal(b); }, Code::BadImageFormat},
      {"a member kind of 9", [&] {
         // The first member's kind byte: after magic, version, "shop",
         // version, class count, "Item", member count.
         auto b = good;
         // Adds up to offset 30. The terms 2 + 4 are a two-byte length and the four letters of
         // "shop" or "Item"; the classes are sorted, so Item comes first.
         b[4 + 2 + 2 + 4 + 4 + 4 + 2 + 4 + 4] = 9;
         return Reseal(b);
       },
       Code::BadImageFormat},
      {"a class count beyond the data", [&] { auto b = good; b[16] = 0xFF; return Reseal(b); }, Code::BadImageFormat},
  };
  for (const Case& c : cases) {
    ScriptModuleInterface out;
    // A marker: a failed Read must leave the caller's object alone instead of half filling it.
    out.name = "untouched";
    EXPECT_EQ(MetadataImage::Read(c.make(), out), c.code) << c.what;
    EXPECT_EQ(out.name, "untouched") << c.what;
  }
}

TEST(MetadataImage, RefusesAMemberListedTwice) {
  // Write normalises, so a duplicate is made by hand: "Item" with "price"
  // twice, then the digest recomputed.
  ScriptModuleInterface m;
  m.name = "m";
  // The two names have equal length and differ only in the last letter, so one can be turned into
  // the other without touching a length field. They are also neighbours in sorted order, and stay
  // in order after the change.
  m.classes = {{"Item", {{"price", Kind::Field}, {"pricf", Kind::Field}}}};
  auto image = MetadataImage::Write(m);
  auto at = std::search(image.begin(), image.end(), std::begin("pricf"), std::end("pricf") - 1);
  ASSERT_NE(at, image.end());
  // "pricf" becomes "price", the duplicate.
  at[4] = 'e';
  ScriptModuleInterface out;
  // Resealed, so that the repeated member and not a stale digest is what gets refused.
  EXPECT_EQ(MetadataImage::Read(Reseal(image), out), Code::BadImageFormat);
}

TEST(MetadataImage, ChecksAnImageAgainstTheRunningModule) {
  // The running side is in normal form, as is each image below, so differences in order play no
  // part in the comparison.
  const ScriptModuleInterface running = [] {
    auto m = Shop();
    m.Normalise();
    return m;
  }();
  // Applies the change to a fresh Shop() and normalises afterwards. The indices used by the
  // changes below therefore refer to the order in which Shop() lists its classes and members.
  auto with = [](std::function<void(ScriptModuleInterface&)> change) {
    ScriptModuleInterface m = Shop();
    change(m);
    m.Normalise();
    return m;
  };
  const ScriptModuleInterface same = running;
  const auto extra = with([](auto& m) { m.classes[0].members.push_back({"Sell", Kind::Function}); });
  const auto extra_class = with([](auto& m) { m.classes.push_back({"Cart", {{"Clear", Kind::Method}}}); });
  // Removes "Use" from Item.
  const auto missing = with([](auto& m) { m.classes[1].members.pop_back(); });
  // Turns "price" from a field into a method.
  const auto other_kind = with([](auto& m) { m.classes[1].members[0].kind = Kind::Method; });
  const auto other_version = with([](auto& m) { m.version = 4; });

  struct Case {
    const char* what;
    // Refers to the interfaces above instead of copying them; they outlive the table.
    const ScriptModuleInterface& image;
    HomologousImageMode mode;
    Code code;
  };
  // In superset mode the image may list more than the running module; in consistent mode an
  // addition is a mismatch. A member that the image lacks is refused in both modes with its own
  // code, and a changed kind or version is refused even as a superset. The last row pairs an
  // identical image with an unknown mode, so only the mode can be at fault.
  const Case cases[] = {
      {"the same, superset", same, HomologousImageMode::SuperSet, Code::OK},
      {"the same, consistent", same, HomologousImageMode::Consistent, Code::OK},
      {"an extra member, superset", extra, HomologousImageMode::SuperSet, Code::OK},
      {"an extra class, superset", extra_class, HomologousImageMode::SuperSet, Code::OK},
      {"an extra member, consistent", extra, HomologousImageMode::Consistent, Code::HomologousImageVersionMismatch},
      {"a missing member, superset", missing, HomologousImageMode::SuperSet, Code::HomologousImageMissingMembers},
      {"a missing member, consistent", missing, HomologousImageMode::Consistent, Code::HomologousImageMissingMembers},
      {"another kind", other_kind, HomologousImageMode::SuperSet, Code::HomologousImageVersionMismatch},
      {"another version", other_version, HomologousImageMode::SuperSet, Code::HomologousImageVersionMismatch},
      {"no such mode", same, static_cast<HomologousImageMode>(7), Code::InvalidHomologousMode},
  };
  for (const Case& c : cases) EXPECT_EQ(MetadataImage::Check(c.image, running, c.mode), c.code) << c.what;
}

TEST(MetadataImage, DescribesTheBindingsAsTheyAreDeclared) {
  auto core = ScriptBindings::Describe("core");
  ASSERT_TRUE(core);
  // Gives nothing when the class or the member is absent, so a missing binding fails the
  // comparisons below just as a wrong kind does.
  auto member = [&](std::string_view cls, std::string_view name) -> std::optional<Kind> {
    for (const auto& c : core->classes)
      if (c.name == cls)
        for (const auto& m : c.members)
          if (m.name == name) return m.kind;
    return std::nullopt;
  };
  // A method is called on an object, as in go:SetActive(true), and a function on the class, as in
  // GameObject.Find(name).
  EXPECT_EQ(member("GameObject", "SetActive"), Kind::Method);
  EXPECT_EQ(member("GameObject", "Find"), Kind::Function);
  EXPECT_EQ(member("Transform", "position"), Kind::Field);
  EXPECT_EQ(member("Time", "deltaTime"), Kind::Property);
  EXPECT_FALSE(ScriptBindings::Describe("no-such-module"));
  EXPECT_FALSE(MetadataImage::FromBindings("no-such-module"));
}

// The host's side: images of the running build's modules, as the launcher
// hands them over.
class HostMetadata : public ::testing::Test {
 protected:
  // The binding registry is shared, so "shop" is removed; otherwise a later test that walks all
  // registered names would meet it.
  void TearDown() override { ScriptBindings::Unregister("shop"); }
  static void DeclareShop(ScriptModuleBuilder& b, bool with_sell) {
    // Does nothing and returns no values to Lua. These tests never call it: only names and kinds
    // reach the image.
    auto nothing = [](lua_State*) { return 0; };
    auto shop = b.Class("Shop");
    shop.Function("Buy", nothing);
    if (with_sell) shop.Function("Sell", nothing);
  }
  test::SignedScripts scripts;
};

TEST_F(HostMetadata, AcceptsImagesOfItsOwnModulesInSupersetMode) {
  for (const std::string& name : ScriptBindings::Names()) {
    auto image = MetadataImage::FromBindings(name);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(*image, HomologousImageMode::SuperSet), Code::OK) << name;
    EXPECT_TRUE(scripts.host().HasMetadata(name));
  }
}

TEST_F(HostMetadata, AnImageOfAFullerBuildIsASupersetAndAnOlderOneIsNot) {
  // Registering the same name again replaces the module. The two images are taken one after the
  // other from the same name, with and without Sell.
  ScriptBindings::Register("shop", 2, [](ScriptModuleBuilder& b) { DeclareShop(b, true); });
  const auto fuller = MetadataImage::FromBindings("shop").value();
  ScriptBindings::Register("shop", 2, [](ScriptModuleBuilder& b) { DeclareShop(b, false); });
  const auto smaller = MetadataImage::FromBindings("shop").value();

  // The module without Sell is the one registered last, so the fuller image has one member more
  // than the host's module: fine as a superset, a mismatch when consistency is asked for.
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(fuller, HomologousImageMode::SuperSet), Code::OK);
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(fuller, HomologousImageMode::Consistent),
            Code::HomologousImageVersionMismatch);

  // The running build gains Sell: the smaller image no longer covers it.
  ScriptBindings::Register("shop", 2, [](ScriptModuleBuilder& b) { DeclareShop(b, true); });
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(smaller, HomologousImageMode::SuperSet),
            Code::HomologousImageMissingMembers);
  // The members now agree with the fuller image, but it was written at version 2 and the module is
  // at 3.
  ScriptBindings::Register("shop", 3, [](ScriptModuleBuilder& b) { DeclareShop(b, true); });
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(fuller, HomologousImageMode::SuperSet),
            Code::HomologousImageVersionMismatch);
}

TEST_F(HostMetadata, RefusesUnknownModulesDamageAndStrangeModes) {
  // A well-formed image whose module name is not registered, which gets a different code from a
  // damaged one.
  ScriptModuleInterface unknown;
  unknown.name = "UnityEngine.CoreModule.dll";
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(MetadataImage::Write(unknown), HomologousImageMode::SuperSet),
            Code::AotAssemblyNotFound);
  EXPECT_FALSE(scripts.host().HasMetadata("UnityEngine.CoreModule.dll"));

  auto image = MetadataImage::FromBindings("log").value();
  // The name starts at offset 8, so this hits the last letter of "log". The digest is left as it
  // was and no longer fits.
  image[10] ^= 0xFF;
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(image, HomologousImageMode::SuperSet), Code::BadImageFormat);
  // A refused image must not be recorded as loaded.
  EXPECT_FALSE(scripts.host().HasMetadata("log"));
  // The image is intact this time, so the refusal is due to the mode.
  EXPECT_EQ(scripts.host().LoadMetadataForAOTAssembly(MetadataImage::FromBindings("log").value(),
                                                      static_cast<HomologousImageMode>(-1)),
            Code::InvalidHomologousMode);
}

TEST(LoadImageErrorCode, NamesItsCodesForTheLog) {
  EXPECT_EQ(ToString(Code::OK), "OK");
  EXPECT_EQ(ToString(Code::AotAssemblyNotFound), "AotAssemblyNotFound");
  EXPECT_EQ(ToString(HomologousImageMode::SuperSet), "SuperSet");
}

}  // namespace
}  // namespace vexora
