/*
 * Builds small bundles, loads them from memory or from a file, and checks lookup, typed loading,
 * sub-assets, unloading and error texts. The fixture tests each get a freshly loaded copy of the
 * same four-part bundle, so an unload in one cannot reach another. The lifetime tests hold assets
 * through Ref, which turns false once its object is destroyed, where a raw pointer would dangle.
 * The malformed-data test works below the builder, writing its own indexes, zip entries and even
 * raw headers, and matches part of the reason text so that a failure for another cause does not
 * pass.
 */
#include "vexora/assets/AssetBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/detail/ZipWriter.h"
#include "support/BundleFixtures.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetTypeTable.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/Ref.h"
#include "vexora/core/Template.h"
#include "vexora_test/TempDir.h"

namespace vexora {
namespace {

using Slice = AssetBundleBuilder::SpriteSlice;

constexpr std::string_view kCanvas = R"({"name":"Canvas","children":[{"name":"Panel"}]})";

// ui_p: a 32x16 sheet cut into two sprites, a text, a template; added out of
// alphabetical order so that the bundle's own order shows.
std::vector<std::uint8_t> UiBundle() {
  // The bundle name is also the first part of each asset path, and the lookup test relies on that
  // when it leaves the prefix out.
  AssetBundleBuilder b("ui_p");
  EXPECT_TRUE(b.AddTextAsset("ui_p/texts/hello", "Hello.txt", "你好"));
  // The path is given in mixed case on purpose and is expected back as ui_p/icons. The sword slice
  // sets a pivot and 32 pixels per unit, while shield leaves both to the slice's defaults.
  EXPECT_TRUE(b.AddTexture("UI_P/Icons", "Icons", test::GradientPng(32, 16),
                           {Slice{"sword", {0, 0, 16, 16}, {0.5f, 0.0f}, 32.0f}, Slice{"shield", {16, 0, 16, 16}}}));
  EXPECT_TRUE(b.AddTemplate("ui_p/canvas", "Canvas", kCanvas));
  return test::Build(b);
}

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = UiBundle();
    std::string error;
    bundle_ = AssetBundle::LoadFromMemory(bytes_, &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can dereference
    // bundle_ without checking it again.
    ASSERT_TRUE(bundle_) << error;
  }
  // Kept after loading so that tests can compare the bundle's size and CRC with the exact input,
  // and load the same data a second time.
  std::vector<std::uint8_t> bytes_;
  std::shared_ptr<AssetBundle> bundle_;
  // Constructed with the fixture, before SetUp runs, so a test that expects an empty log covers
  // the loading of the bundle as well.
  LogCapture log_;
};

TEST_F(AssetBundleTest, ListsItsAssetsInItsOwnOrderWithLowerCasePaths) {
  EXPECT_EQ(bundle_->name(), "ui_p");
  // The expected order is that of the Add calls in UiBundle; sorted by path, ui_p/canvas would
  // come first.
  EXPECT_EQ(bundle_->GetAllAssetNames(), (std::vector<std::string>{"ui_p/texts/hello", "ui_p/icons", "ui_p/canvas"}));
  EXPECT_EQ(bundle_->crc(), AssetBundle::ComputeCrc(bytes_));
  EXPECT_EQ(bundle_->size(), static_cast<std::int64_t>(bytes_.size()));
  EXPECT_TRUE(bundle_->isLoaded());
}

TEST_F(AssetBundleTest, LooksNamesUpWithoutRegardToCaseAndWithTheBundlePrefixOptional) {
  struct Case {
    const char* name;
    bool found;
  };
  // "texts/hello" and "Canvas" are found with the prefix left out, but "hello" is not, since the
  // rest of the path has to be complete. "ui_p/texts/hello.txt" fails although the object is named
  // Hello.txt: lookup goes by path, not by object name. A backslash does not stand in for a slash.
  const Case cases[] = {
      {"ui_p/texts/hello", true}, {"UI_P/Texts/HELLO", true}, {"texts/hello", true}, {"Canvas", true},
      {"ui_p/texts", false},      {"hello", false},           {"ui_p/texts/hello.txt", false},
      {"", false},                {"other_p/canvas", false},  {"ui_p\\canvas", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bundle_->Contains(c.name), c.found);
    EXPECT_EQ(bundle_->LoadAsset(c.name) != nullptr, c.found);
  }
  // A missing asset is no error.
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AssetBundleTest, LoadsEachTypeAndGivesTheSameObjectEachTime) {
  auto* text = bundle_->LoadAsset<TextAsset>("ui_p/texts/hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "你好");
  EXPECT_EQ(text->name(), "Hello.txt");
  // Compares addresses, not contents: a path in other case has to lead to the object already
  // handed out, not to a second decoded copy.
  EXPECT_EQ(bundle_->LoadAsset<TextAsset>("UI_P/TEXTS/HELLO"), text);

  auto* canvas = bundle_->LoadAsset<Template>("ui_p/canvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->name(), "Canvas");
  EXPECT_EQ(canvas->rootName(), "Canvas");

  auto* icons = bundle_->LoadAsset<Texture2D>("ui_p/icons");
  ASSERT_TRUE(icons);
  EXPECT_EQ(icons->name(), "Icons");
  EXPECT_EQ(icons->width(), 32);
  // The gradient stores a pixel's x in red and its y in green, so a wrong row or column shows in
  // the colour. Were the 16 rows upside down, y = 3 would read as green 12.
  EXPECT_EQ(icons->GetPixel32(20, 3), Color32(20, 3, 0, 255));

  // Of another type: absent.
  EXPECT_EQ(bundle_->LoadAsset<TextAsset>("ui_p/canvas"), nullptr);
  EXPECT_EQ(bundle_->LoadAsset<Template>("ui_p/texts/hello"), nullptr);
}

TEST_F(AssetBundleTest, SpritesAreSubAssetsOfTheirTexture) {
  auto* icons = bundle_->LoadAsset<Texture2D>("ui_p/icons");
  // Asking for a sprite at the texture's path gives its first sprite.
  auto* first = bundle_->LoadAsset<Sprite>("ui_p/icons");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "sword");
  // The sprite refers to the very texture object that a direct load returns, so the two loads
  // share one decoded image.
  EXPECT_EQ(first->texture().get(), icons);
  EXPECT_EQ(first->rect(), Rect(0, 0, 16, 16));
  EXPECT_EQ(first->pivot(), Vector2(0.5f, 0.0f));
  EXPECT_EQ(first->pixelsPerUnit(), 32.0f);

  auto sprites = bundle_->LoadAssetWithSubAssets<Sprite>("ui_p/icons");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0], first);
  EXPECT_EQ(sprites[1]->name(), "shield");
  // The shield slice named no value, so 100 is the default; sword's 32 above shows that a stated
  // value wins.
  EXPECT_EQ(sprites[1]->pixelsPerUnit(), 100.0f);
  // A sprite's rect is in pixels of the whole sheet. Shield starts at x = 16, so its first pixel
  // has red 16; an image cut down to the sprite would give red 0.
  EXPECT_EQ(sprites[1]->texture()->GetPixel32(static_cast<int>(sprites[1]->rect().x), 0), Color32(16, 0, 0, 255));

  auto everything = bundle_->LoadAssetWithSubAssets("ui_p/icons");
  // The texture itself comes first, followed by its two sprites.
  ASSERT_EQ(everything.size(), 3u);
  EXPECT_EQ(everything[0], icons);
  // A path whose assets are all of another type and a path that does not exist give the same
  // result, an empty list.
  EXPECT_TRUE(bundle_->LoadAssetWithSubAssets<TextAsset>("ui_p/icons").empty());
  EXPECT_TRUE(bundle_->LoadAssetWithSubAssets("ui_p/nothing").empty());
}

TEST_F(AssetBundleTest, LoadAllAssetsTakesEveryAssetAndSubAssetOfTheType) {
  auto sprites = bundle_->LoadAllAssets<Sprite>();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->name(), "sword");
  EXPECT_EQ(bundle_->LoadAllAssets<TextAsset>().size(), 1u);
  // Text, texture and its two sprites, template.
  auto all = bundle_->LoadAllAssets();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->name(), "Hello.txt");
  // The texture and its sprites take places 1 to 3 behind the text, which puts the template, third
  // in the bundle's own order, at index 4.
  EXPECT_EQ(all[4]->name(), "Canvas");
}

TEST_F(AssetBundleTest, UnloadTrueDestroysEveryAssetTakenFromIt) {
  Ref<TextAsset> text = bundle_->LoadAsset<TextAsset>("ui_p/texts/hello");
  Ref<Sprite> sprite = bundle_->LoadAsset<Sprite>("ui_p/icons");
  // The texture is reached only through its sprite and never loaded by path here, yet the unload
  // below has to destroy it too.
  Ref<Texture2D> texture = sprite->texture();
  ASSERT_TRUE(text && sprite && texture);
  bundle_->Unload(true);
  EXPECT_FALSE(text);
  EXPECT_FALSE(sprite);
  EXPECT_FALSE(texture);
  EXPECT_FALSE(bundle_->isLoaded());
  // The bundle object itself stays usable after an unload: its queries answer as an empty bundle
  // would.
  EXPECT_EQ(bundle_->LoadAsset("ui_p/canvas"), nullptr);
  EXPECT_TRUE(bundle_->GetAllAssetNames().empty());
  EXPECT_FALSE(bundle_->Contains("ui_p/canvas"));
  bundle_->Unload(true);  // a second unload does nothing
}

TEST_F(AssetBundleTest, UnloadFalseAndDroppingTheBundleKeepTheAssetsUsable) {
  Ref<TextAsset> text = bundle_->LoadAsset<TextAsset>("ui_p/texts/hello");
  Ref<Sprite> sprite = bundle_->LoadAsset<Sprite>("ui_p/icons");
  bundle_->Unload(false);
  EXPECT_FALSE(bundle_->isLoaded());
  EXPECT_EQ(bundle_->LoadAsset("ui_p/texts/hello"), nullptr);
  // Drops the fixture's reference as well, so the checks below run with the bundle object gone and
  // not merely unloaded.
  bundle_.reset();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "你好");
  // The texture was not requested on its own, so this shows that a sprite's texture stays alive
  // along with the sprite.
  ASSERT_TRUE(sprite && sprite->texture());
  EXPECT_EQ(sprite->texture()->GetPixel32(1, 2), Color32(1, 2, 0, 255));

  // Released without an unload: the same as Unload(false).
  auto again = AssetBundle::LoadFromMemory(bytes_);
  Ref<Template> canvas = again->LoadAsset<Template>("ui_p/canvas");
  again.reset();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->rootName(), "Canvas");
}

// Packs entries into an archive. A write error marks the test as failed and yields empty data, so
// the caller's table can still be built.
std::vector<std::uint8_t> Zip(std::vector<detail::ZipEntry> entries) {
  std::string error;
  auto bytes = detail::WriteZip(entries, &error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

std::vector<std::uint8_t> Text(std::string_view text) { return {text.begin(), text.end()}; }

// A 120-byte archive whose one entry, index.json, says it inflates to
// 1 GiB - 1 bytes: two bytes of deflate data (an empty final block) behind
// local and central headers that agree.
std::vector<std::uint8_t> ZipStatingAHugeEntry() {
  std::vector<std::uint8_t> out;
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Zip fields are little-endian: the low half goes first and, within each half, the low byte.
  // 0x04034b50 therefore becomes the bytes 50 4b 03 04, the familiar "PK" signature.
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  const std::string name = "index.json";
  // This is 1073741823, the number the expected error text has to quote.
  const std::uint32_t stated = (1u << 30) - 1;
  // Local header, 30 bytes with the two lengths on the next line: method 8 is deflate, followed by
  // a compressed size of 2 and the stated inflated size. With the 10-byte name and 2 bytes of data
  // the next record starts at 42.
  u32(0x04034b50), u16(20), u16(0), u16(8), u16(0), u16(0x21), u32(0), u32(2), u32(stated);
  u16(static_cast<std::uint32_t>(name.size())), u16(0);
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0x03), out.push_back(0x00);
  // Has to be taken before the central header is written, because the end record stores it as the
  // directory's offset (42).
  const auto central = static_cast<std::uint32_t>(out.size());
  u32(0x02014b50), u16(20), u16(20), u16(0), u16(8), u16(0), u16(0x21), u32(0), u32(2), u32(stated);
  // The last field is the local header's offset, 0 because that header opens the archive.
  u16(static_cast<std::uint32_t>(name.size())), u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
  out.insert(out.end(), name.begin(), name.end());
  // Measured before the end record is added: 98 - 42 = 56, which is the 46-byte header and the
  // 10-byte name.
  const auto centralSize = static_cast<std::uint32_t>(out.size()) - central;
  u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(centralSize), u32(central), u16(0);
  return out;
}

TEST(AssetBundleLoad, MalformedDataFailsWithAClearReason) {
  std::vector<std::uint8_t> good = UiBundle();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    const char* reasonPart;
  };
  // A zip's directory sits at its end, so the first half no longer reads as an archive at all;
  // hence "not a bundle" and no complaint about a single entry.
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::uint8_t> flipped = good;
  // A local header takes 30 bytes and the name index.json another 10, so offset 40 is where the
  // data starts. This relies on the index being the archive's first entry, with no extra field.
  flipped[40] ^= 0xff;  // inside the index entry's compressed data
  // Puts the given index in front of any further entries, so a case has to spell out only what
  // matters to it.
  auto index = [](std::string_view json, std::vector<detail::ZipEntry> more = {}) {
    more.insert(more.begin(), detail::ZipEntry{"index.json", Text(json), true});
    return Zip(std::move(more));
  };
  // Where a fault in a listed asset could be hidden by the missing-entry error, the case also
  // packs x/a, so that the reason matched is the one under test. The last case uses 4294967297,
  // which is 2^32 + 1 and would become the valid format 1 if cut to 32 bits; the message must show
  // the full number.
  const std::vector<Case> cases = {
      {"empty", {}, "no data"},
      {"not a zip", Text("this is not a zip archive at all"), "not a bundle"},
      {"truncated", truncated, "not a bundle"},
      {"damaged index", flipped, "index.json"},
      {"no index", Zip({{"ui_p/a", Text("a"), true}}), "no index.json"},
      {"index not JSON", index("{not json"), "not JSON"},
      {"index not an object", index("[1,2]"), "bad index"},
      {"no format", index(R"({"bundle":"x","assets":[]})"), "no format"},
      {"newer format", index(R"({"format":2,"bundle":"x","assets":[]})"), "format 2"},
      {"no bundle name", index(R"({"format":1,"assets":[]})"), "no bundle name"},
      {"no asset list", index(R"({"format":1,"bundle":"x"})"), "no asset list"},
      {"asset without path", index(R"({"format":1,"bundle":"x","assets":[{"type":"TextAsset"}]})"), "no path"},
      {"asset without type", index(R"({"format":1,"bundle":"x","assets":[{"path":"x/a"}]})", {{"x/a", Text("a"), true}}),
       "no type"},
      {"missing entry", index(R"({"format":1,"bundle":"x","assets":[{"path":"x/a","type":"TextAsset"}]})"),
       "entry 'x/a' is missing"},
      {"upper-case path",
       index(R"({"format":1,"bundle":"x","assets":[{"path":"x/A","type":"TextAsset"}]})", {{"x/A", Text("a"), true}}),
       "not in lower case"},
      {"path twice",
       index(R"({"format":1,"bundle":"x","assets":[{"path":"x/a","type":"TextAsset"},{"path":"x/a","type":"TextAsset"}]})",
             {{"x/a", Text("a"), true}}),
       "listed twice"},
      // Found by fuzzing: the stated size was allocated (and zero-filled)
      // before any byte was read.
      {"entry stating 1 GiB", ZipStatingAHugeEntry(), "states 1073741823 bytes"},
      // Found by fuzzing: re-serialising so deep a record overflowed the stack.
      {"index nested 80000 deep",
       index(R"({"format":1,"bundle":"x","assets":[{"path":"x/a","type":"TextAsset","deep":)" +
                 std::string(80000, '[') + std::string(80000, ']') + "}]}",
             {{"x/a", Text("a"), true}}),
       "nesting deeper than 256"},
      {"format number that wraps onto 1", index(R"({"format":4294967297,"bundle":"x","assets":[]})"),
       "format 4294967297"},
  };
  // Third from the end is the hand-written archive: 42 bytes up to the directory, 56 for the
  // directory and 22 for the end record. Appending a case to the table moves this position.
  ASSERT_EQ(cases[cases.size() - 3].data.size(), 120u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(c.data, &error));
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }
}

// The check value of CRC-32/ISO-HDLC.
TEST(AssetBundleLoad, ComputeCrcGivesTheStandardCheckValue) {
  const std::vector<std::uint8_t> digits = Text("123456789");
  EXPECT_EQ(AssetBundle::ComputeCrc(digits), 0xCBF43926u);
  // With no input, CRC-32's starting value and its final inversion cancel out, leaving 0.
  EXPECT_EQ(AssetBundle::ComputeCrc({}), 0u);
}

// A bundle read from a file is mapped, not copied: it stays whole after its
// file is replaced by a rename or removed, as the bundle cache does.
TEST(AssetBundleLoad, FromAFileItOutlivesTheFilesReplacement) {
  test::TempDir dir;
  const auto bytes = UiBundle();
  test::WriteFile(dir / "ui_p", bytes);
  std::string error;
  auto bundle = AssetBundle::LoadFromFile(dir / "ui_p", &error);
  ASSERT_TRUE(bundle) << error;
  // The new content goes to another file first. A rename only points the name at a different file,
  // whereas writing into ui_p itself would alter the bytes under the mapping.
  test::WriteFile(dir / "other", test::TextBundle("ui_p", "other"));
  std::filesystem::rename(dir / "other", dir / "ui_p");
  // The first load happens after the replacement, so the text cannot come from an object decoded
  // earlier.
  auto* hello = bundle->LoadAsset<TextAsset>("ui_p/texts/hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->text(), "你好");
  EXPECT_EQ(bundle->size(), static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(bundle->crc(), AssetBundle::ComputeCrc(bytes));
  std::filesystem::remove(dir / "ui_p");
  EXPECT_EQ(bundle->LoadAllAssets<TextAsset>().size(), 1u);
  EXPECT_FALSE(AssetBundle::LoadFromFile(dir / "ui_p", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(AssetBundleLoad, AnAssetThatCannotBeDecodedIsLoggedAndAbsent) {
  LogCapture log;
  AssetBundleBuilder b("raw_p");
  std::vector<std::uint8_t> notPng = Text("definitely not a png");
  // Neither the builder nor LoadFromMemory objects to data that does not fit its type name; the
  // trouble stays with the one asset.
  ASSERT_TRUE(b.AddAsset("raw_p/broken", "broken", "Texture2D", notPng));
  ASSERT_TRUE(b.AddAsset("raw_p/song", "song", "AudioClipNotYetKnown", notPng));
  ASSERT_TRUE(b.AddTextAsset("raw_p/fine", "fine", "ok"));
  auto bundle = AssetBundle::LoadFromMemory(test::Build(b));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset("raw_p/broken"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("raw_p/song"), nullptr);
  auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("raw_p/broken"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("not a PNG"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("unknown asset type 'AudioClipNotYetKnown'"), std::string::npos) << errors[1];
  // The rest of the bundle is unaffected.
  EXPECT_EQ(bundle->LoadAllAssets().size(), 1u);
}

class Tune : public Object {
 public:
  // The same string names the registered decoder and the type of the bundle entry below.
  static constexpr std::string_view kAssetTypeName = "Tune";
  explicit Tune(int notes) : notes(notes) {}
  int notes;
};

TEST(AssetBundleLoad, OtherModulesAddAssetTypes) {
  AssetTypeTable::Register("Tune", [](const AssetSource& s) {
    DecodedAsset out;
    // Stores the payload's length as the note count, so the 7 bytes below come back as 7. The
    // decoder sets no name, yet the asset is expected to carry "Theme" from its bundle entry.
    out.asset = std::make_unique<Tune>(static_cast<int>(s.data.size()));
    return out;
  });
  AssetBundleBuilder b("audio_p");
  std::vector<std::uint8_t> notes(7, 1);
  ASSERT_TRUE(b.AddAsset("audio_p/theme", "Theme", "Tune", notes));
  auto bundle = AssetBundle::LoadFromMemory(test::Build(b));
  auto* tune = bundle->LoadAsset<Tune>("audio_p/theme");
  ASSERT_TRUE(tune);
  EXPECT_EQ(tune->notes, 7);
  EXPECT_EQ(tune->name(), "Theme");
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("audio_p/theme"), nullptr);
}

}  // namespace
}  // namespace vexora
