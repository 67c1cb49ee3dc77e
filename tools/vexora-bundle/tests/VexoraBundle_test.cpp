// Runs the built vexora-bundle binary on the sample content and on small
// broken content folders, and reads what it wrote as a client would.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/Sprite.h"
#include "vexora/assets/TextAsset.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/audio/AudioClip.h"
#include "vexora/audio/AudioComponents.h"
#include "vexora/codec/Ed25519.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/LogCapture.h"
#include "vexora/core/Template.h"
#include "vexora/launcher/ContentSignature.h"
#include "vexora/launcher/UpdateManifest.h"
#include "vexora/render/Resources.h"
#include "vexora/render/SpriteAtlas.h"
#include "vexora/render/TileMapData.h"
#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/TempDir.h"
#include "vexora_test/ToolRun.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

// Both readers go through this one, so the text and byte views of a file come from the same read.
std::string ReadText(const fs::path& path) { return test::ReadFileText(path); }

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  // Each char is converted to an unsigned byte modulo 256, so a byte such as 0x89 arrives as 137
  // even where plain char is signed.
  std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

// Missing parent folders are made first, so a test can name a deep path in one call, and an
// existing file is overwritten. Binary mode keeps the bytes as given. The stream is a temporary
// that closes at the end of its statement, so the file is complete before the tool is started on
// it.
void Write(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the tool with the arguments; its output goes through files in `scratch`.
ToolRun Tool(const std::vector<std::string>& args, const fs::path& scratch) {
  return test::RunTool(VEXORA_BUNDLE_TOOL, args, scratch);
}

// Every file below a folder with its bytes, for comparing two outputs.
std::vector<std::pair<std::string, std::string>> Snapshot(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> files;
  // Folders are passed over, so two trees that differ merely by an empty folder give equal
  // snapshots.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.emplace_back(fs::relative(e.path(), root).string(), ReadText(e.path()));
  // Directory iteration has no defined order; without the sort, two equal trees could compare as
  // different.
  std::sort(files.begin(), files.end());
  return files;
}

// GoogleTest makes a new fixture object for each test, so no test sees another's folders. The
// tool's captured output goes to scratch_ and not to work_, which lets a test list work_ and
// expect exactly the entries it made itself.
class VexoraBundle : public ::testing::Test {
 protected:
  // Runs a build with the version fixed at 7, the number the first test looks for in the output
  // and the manifest. `more` goes after the fixed arguments. Without a --layout in it the tool
  // uses the server layout, which puts everything under an Android folder.
  ToolRun Build(const fs::path& content, const fs::path& out, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"build", content.string(), "--out", out.string(), "--version", "7"};
    args.insert(args.end(), more.begin(), more.end());
    return Tool(args, scratch_.path());
  }

  test::TempDir scratch_;
  test::TempDir work_;
  LogCapture log_;
};

TEST_F(VexoraBundle, BuildsTheSampleContentIntoTheUpdateServerLayout) {
  const fs::path out = work_ / "1.0.3";
  ToolRun r = Build(VEXORA_SAMPLE_CONTENT, out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("built 4 bundles, version 7"), std::string::npos) << r.out;

  const fs::path android = out / "Android";
  std::vector<std::string> files;
  // Folders are listed as well as files, so a stray temporary folder left in the output would fail
  // the comparison too.
  for (const auto& e : fs::recursive_directory_iterator(out)) files.push_back(fs::relative(e.path(), out).string());
  std::sort(files.begin(), files.end());
  // The name AssetBundles occurs twice in one path: it is the folder and also the manifest bundle
  // inside it. The sort is by byte value, so that capital A comes before prefab_p.
  EXPECT_EQ(files, (std::vector<std::string>{"Android", "Android/AssetBundles", "Android/AssetBundles/AssetBundles",
                                             "Android/AssetBundles/prefab_p", "Android/AssetBundles/resources",
                                             "Android/AssetBundles/text_p",
                                             "Android/AssetBundles/ui_p", "Android/UpdateManifest.txt"}));

  // The manifest: compact, keys in order, bundles in load order.
  const std::string text = ReadText(android / "UpdateManifest.txt");
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text;
  // rfind with position 0 can match nowhere but at the start, so it yields 0 or npos: a "starts
  // with" test that doesn't search the rest of the text.
  EXPECT_EQ(text.rfind("{\"Version\":7,\"Items\":{\"text_p\":{\"Name\":\"text_p\",\"Hash\":\"", 0), 0u) << text;
  std::string error;
  auto manifest = UpdateManifest::FromJson(text, &error);
  ASSERT_TRUE(manifest) << error;
  // Parsing and writing again must give back the same bytes, which also shows that the parser
  // keeps the order of the items.
  EXPECT_EQ(manifest->ToJson(), text);
  std::vector<std::string> order;
  for (const auto& [name, item] : *manifest->Items) order.push_back(name);
  // prefab_p comes after text_p and ui_p because it depends on both. The dependency manifest
  // further down gives the same four names alphabetically, so the two lists are not
  // interchangeable.
  EXPECT_EQ(order, (std::vector<std::string>{"text_p", "ui_p", "prefab_p", "resources"}));

  auto manifestBundle = AssetBundle::LoadFromFile(android / "AssetBundles" / "AssetBundles", &error);
  ASSERT_TRUE(manifestBundle) << error;
  EXPECT_EQ(manifestBundle->name(), "AssetBundles");
  auto* deps = manifestBundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
  ASSERT_TRUE(deps);
  EXPECT_EQ(deps->GetAllAssetBundles(), (std::vector<std::string>{"prefab_p", "resources", "text_p", "ui_p"}));
  EXPECT_EQ(deps->GetAllDependencies("prefab_p"), (std::vector<std::string>{"text_p", "ui_p"}));

  // Holds three records of each bundle against one another: the file on disk, its item in the
  // update manifest, and its hash in the dependency manifest. Size, CRC and MD5 are all computed
  // here from the whole file as it lies on disk, so the tool must describe the final bytes it
  // wrote.
  for (const auto& [name, item] : *manifest->Items) {
    SCOPED_TRACE(name);
    auto bytes = ReadBytes(android / "AssetBundles" / name);
    EXPECT_EQ(item.Name, name);
    EXPECT_EQ(item.Size, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(item.CRC, AssetBundle::ComputeCrc(bytes));
    EXPECT_EQ(item.GetHash(), Hash128(*Md5::Hash(bytes)));
    EXPECT_EQ(item.Hash, item.GetHash().ToString());
    EXPECT_EQ(deps->GetAssetBundleHash(name), item.GetHash());
  }

  auto prefab = AssetBundle::LoadFromFile(android / "AssetBundles" / "prefab_p");
  ASSERT_TRUE(prefab);
  auto* canvas = prefab->LoadAsset<Template>("prefab_p/Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->name(), "Canvas");
  EXPECT_EQ(canvas->rootName(), "Canvas");

  auto ui = AssetBundle::LoadFromFile(android / "AssetBundles" / "ui_p");
  ASSERT_TRUE(ui);
  auto sprites = ui->LoadAssetWithSubAssets<Sprite>("ui_p/icons");
  // An assertion and not an expectation, since the lines below index up to sprites[3]. The 64x64
  // texture is cut into 32x32 cells, which makes four.
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[0]->name(), "icons_0");
  // Cells are numbered from the top row down, while a rectangle's y counts from the bottom. Cell 0
  // therefore starts at y 32 and covers y 32 to 64, and the pixel (16, 48) read below is its
  // centre.
  EXPECT_EQ(sprites[0]->rect(), Rect(0, 32, 32, 32));  // top left
  EXPECT_EQ(sprites[3]->rect(), Rect(32, 0, 32, 32));  // bottom right
  // A pivot is a fraction of the sprite's size: half the width and none of the height is the
  // middle of the bottom edge.
  EXPECT_EQ(sprites[0]->pivot(), Vector2(0.5f, 0.0f));
  // The red square sits in the top-left cell.
  EXPECT_EQ(sprites[0]->texture()->GetPixel32(16, 48), Color32(220, 40, 40, 255));
  // The audio types are registered before the first AudioClip is asked for. Opening ui_p and
  // loading its sprites above did not need this.
  RegisterAudioAssetTypes();
  auto* click = ui->LoadAsset<AudioClip>("ui_p/sounds/click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->frequency(), 22050);
  auto* chime = ui->LoadAsset<AudioClip>("ui_p/sounds/chime");
  ASSERT_TRUE(chime);
  EXPECT_EQ(chime->channels(), 2);

  auto texts = AssetBundle::LoadFromFile(android / "AssetBundles" / "text_p");
  ASSERT_TRUE(texts);
  // An asset's name is its path from the content folder, bundle folder included, without the
  // extension: text_p/greeting.txt becomes text_p/greeting.
  EXPECT_EQ(texts->GetAllAssetNames(), (std::vector<std::string>{"text_p/config/settings", "text_p/greeting"}));
  auto* greeting = texts->LoadAsset<TextAsset>("text_p/greeting");
  ASSERT_TRUE(greeting);
  // The final newline belongs to the expected text: the tool packs the file's UTF-8 content whole
  // and does not trim it.
  EXPECT_EQ(greeting->text(), "你好，冒险者！欢迎来到 Vexora。\n");
  EXPECT_EQ(greeting->name(), "greeting");
}

TEST_F(VexoraBundle, SameInputGivesTheSameBytes) {
  // A copy of the content elsewhere, so that its location makes no difference either.
  fs::copy(VEXORA_SAMPLE_CONTENT, work_ / "copy", fs::copy_options::recursive);
  ASSERT_EQ(Build(VEXORA_SAMPLE_CONTENT, work_ / "a").status, 0);
  ASSERT_EQ(Build(work_ / "copy", work_ / "b").status, 0);
  // Snapshot paths are relative to each output folder, so the differing folder names a and b don't
  // enter into the comparison.
  EXPECT_EQ(Snapshot(work_ / "a"), Snapshot(work_ / "b"));

  // A changed asset changes its bundle's hash and nothing else's.
  Write(work_ / "copy" / "text_p" / "greeting.txt", "changed");
  ASSERT_EQ(Build(work_ / "copy", work_ / "c").status, 0);
  // Output a, built from the untouched sample, can serve as the "before" of the changed copy
  // because a and b were just shown to be equal.
  auto before = UpdateManifest::FromJson(ReadText(work_ / "a" / "Android" / "UpdateManifest.txt"));
  auto after = UpdateManifest::FromJson(ReadText(work_ / "c" / "Android" / "UpdateManifest.txt"));
  EXPECT_NE(before->Items->find("text_p")->Hash, after->Items->find("text_p")->Hash);
  EXPECT_EQ(before->Items->find("ui_p")->Hash, after->Items->find("ui_p")->Hash);
}

TEST_F(VexoraBundle, PackageLayoutPutsTheFilesAtTheTop) {
  ToolRun r = Build(VEXORA_SAMPLE_CONTENT, work_ / "StreamingAssets", {"--layout", "package"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(work_ / "StreamingAssets" / "UpdateManifest.txt"));
  EXPECT_TRUE(fs::is_regular_file(work_ / "StreamingAssets" / "AssetBundles" / "AssetBundles"));
  EXPECT_TRUE(fs::is_regular_file(work_ / "StreamingAssets" / "AssetBundles" / "prefab_p"));
  // The package layout leaves out the platform folder, so the manifest sits directly in the output
  // folder. The tests that start an Engine rely on this when they give it that folder as its
  // streaming assets path.
  EXPECT_FALSE(fs::exists(work_ / "StreamingAssets" / "Android"));
}

TEST_F(VexoraBundle, SignWritesASignatureOfTheManifestAndEveryBundleFile) {
  // A new key pair for each run, so the test keeps no fixed key and can't depend on one particular
  // signature.
  auto keys = *Ed25519::GenerateKeyPair();
  // The key file is the private key as hex digits. The newline at its end is deliberate input: the
  // tool has to accept a text file that ends in one.
  Write(work_ / "signing.key", Hex::Encode(keys.privateKey) + "\n");
  ToolRun r = Build(VEXORA_SAMPLE_CONTENT, work_ / "StreamingAssets",
                    {"--layout", "package", "--sign", (work_ / "signing.key").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path folder = work_ / "StreamingAssets";

  std::string error;
  // The signature file is checked against the public key first. What comes back is then asked
  // about the manifest text and about each bundle by name and bytes, so a bundle's name counts as
  // well as its content.
  auto signature = ContentSignature::Verify(keys.publicKey, ReadText(folder / "UpdateManifest.sig"), &error);
  ASSERT_TRUE(signature) << error;
  EXPECT_TRUE(signature->MatchesManifest(ReadText(folder / "UpdateManifest.txt")));
  int bundles = 0;
  for (const auto& e : fs::directory_iterator(folder / "AssetBundles")) {
    EXPECT_TRUE(signature->MatchesBundle(e.path().filename().string(), ReadBytes(e.path()))) << e.path();
    ++bundles;
  }
  // The count keeps the loop honest: with an empty folder it would run no checks and still pass.
  EXPECT_EQ(bundles, 5);  // four bundles and the manifest bundle

  // A key file that is not a key stops the build; nothing is written.
  Write(work_ / "bad.key", "not hex");
  ToolRun bad = Build(VEXORA_SAMPLE_CONTENT, work_ / "other", {"--sign", (work_ / "bad.key").string()});
  // Status 1 means that the command was well formed but could not be carried out; wrong usage
  // gives 2.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not a signing key (64 hex digits)"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(work_ / "other"));
}

// One content folder that the build must reject. `what` labels the case in a failure report, and
// `reason` is a part of the expected error message, not the whole of it.
struct BadContent {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // path below the content folder, text
  const char* reason;
};

const char kPng1x1[] = "\x89PNG\r\n\x1a\n";  // a signature and nothing else

TEST_F(VexoraBundle, BadInputStopsTheBuildWithOneLineAndWritesNothing) {
  // The first part of each path is the bundle folder, and bundle.json in it describes the bundle.
  // This is why README.md alone gives no bundle, and why a_p/x.txt and a_p/x.json clash: without
  // extensions both are a_p/x. The case pair UI_P and ui_p needs a file system that tells the two
  // folders apart. Where a reason is just a file name and a colon, the wording after it is left
  // open.
  const std::vector<BadContent> cases = {
      {"unknown extension", {{"a_p/sound.mp3", "ID3"}}, "a_p/sound.mp3: unknown asset type (extension \".mp3\")"},
      {"no extension", {{"a_p/LICENSE", "x"}}, "a_p/LICENSE: unknown asset type"},
      {"unknown declared type",
       {{"a_p/clip.dat", "x"}, {"a_p/bundle.json", R"({"types":{"clip.dat":"Mesh"}})"}},
       "unknown asset type \"Mesh\""},
      {"sound that does not decode", {{"a_p/sound.wav", "RIFF"}}, "a_p/sound.wav: not a WAV or Ogg Vorbis file"},
      {"declared sound that does not decode",
       {{"a_p/clip.dat", "OggS"}, {"a_p/bundle.json", R"({"types":{"clip.dat":"AudioClip"}})"}},
       "a_p/clip.dat: Ogg page is cut short"},
      {"unsafe bundle name", {{"bad\\name/a.txt", "x"}}, "is not a safe bundle name"},
      {"control character in a bundle name", {{"bad\x01name/a.txt", "x"}}, "is not a safe bundle name"},
      {"reserved name", {{"AssetBundles/a.txt", "x"}}, "reserved for the manifest bundle"},
      {"names differing in case", {{"UI_P/a.txt", "x"}, {"ui_p/b.txt", "y"}}, "give the same name \"ui_p\""},
      {"dependency cycle",
       {{"a_p/bundle.json", R"({"dependencies":["b_p"]})"}, {"a_p/x.txt", "x"},
        {"b_p/bundle.json", R"({"dependencies":["a_p"]})"}, {"b_p/y.txt", "y"}},
       "dependency cycle: a_p -> b_p -> a_p"},
      {"missing dependency",
       {{"a_p/bundle.json", R"({"dependencies":["ghost_p"]})"}, {"a_p/x.txt", "x"}},
       "'a_p' depends on 'ghost_p', which is not a bundle of this build"},
      {"bad PNG", {{"a_p/icon.png", kPng1x1}}, "a_p/icon.png:"},
      {"bad template", {{"a_p/Main.prefab", "{\"name\": "}}, "a_p/Main.prefab:"},
      {"description not JSON", {{"a_p/bundle.json", "{oops"}, {"a_p/x.txt", "x"}}, "a_p/bundle.json is not JSON"},
      {"unknown description key",
       {{"a_p/bundle.json", R"({"dependancies":[]})"}, {"a_p/x.txt", "x"}},
       "unknown key \"dependancies\""},
      {"settings for a missing texture",
       {{"a_p/bundle.json", R"({"textures":{"gone.png":{}}})"}, {"a_p/x.txt", "x"}},
       "names \"gone.png\", which is not a file of the bundle"},
      {"two files, one asset name", {{"a_p/x.txt", "x"}, {"a_p/x.json", "{}"}}, "used twice"},
      {"no bundle at all", {{"README.md", "hello"}}, "holds no bundle folder"},
  };
  for (const BadContent& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that files of an earlier case can't be the cause of a later
    // failure.
    test::TempDir content;
    for (const auto& [path, text] : c.files) Write(content / path, text);
    // The output gets a parent folder of its own with nothing else in it. The last check can then
    // look at the whole parent and catch leftovers beside the output as well as the output itself.
    test::TempDir parent;
    const fs::path out = parent / "out";
    ToolRun r = Build(content.path(), out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("vexora-bundle: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // Exactly one newline means one complete line: a second message, or a usage text after the
    // first, would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Nothing at all: no output folder, no temporary folder beside it.
    EXPECT_TRUE(fs::is_empty(parent.path()));
  }
}

TEST_F(VexoraBundle, AnEarlierBuildIsReplacedOnlyWithForce) {
  const fs::path out = work_ / "out";
  ASSERT_EQ(Build(VEXORA_SAMPLE_CONTENT, out).status, 0);
  // A marker the tool would not write itself. It shows whether a later run left the old output
  // alone or replaced it; a forced build that merely wrote over the old files would leave it in
  // place.
  Write(out / "Android" / "stale.txt", "from before");

  ToolRun again = Build(VEXORA_SAMPLE_CONTENT, out);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("is not empty (pass --force"), std::string::npos) << again.err;
  EXPECT_TRUE(fs::exists(out / "Android" / "stale.txt"));

  ToolRun forced = Build(VEXORA_SAMPLE_CONTENT, out, {"--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(fs::exists(out / "Android" / "stale.txt"));
  EXPECT_TRUE(fs::exists(out / "Android" / "UpdateManifest.txt"));

  // A folder that is not a build output is never replaced.
  Write(work_ / "precious" / "notes.txt", "keep me");
  // Even --force does not help here: the folder holds a single text file and nothing a build would
  // have produced.
  ToolRun refused = Build(VEXORA_SAMPLE_CONTENT, work_ / "precious", {"--force"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("refusing to replace"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadText(work_ / "precious" / "notes.txt"), "keep me");

  // Only the build outputs are left beside them.
  std::vector<std::string> names;
  // Covers the refused runs as well as the successful ones: a temporary folder left by any of the
  // four builds would show up as a third name.
  for (const auto& e : fs::directory_iterator(work_.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"out", "precious"}));
}

TEST_F(VexoraBundle, ListShowsABundlesAssets) {
  ASSERT_EQ(Build(VEXORA_SAMPLE_CONTENT, work_ / "out").status, 0);
  const fs::path bundles = work_ / "out" / "Android" / "AssetBundles";
  // Calls Tool directly, because Build would put the build command and its options in front.
  ToolRun ui = Tool({"list", (bundles / "ui_p").string()}, scratch_.path());
  ASSERT_EQ(ui.status, 0) << ui.err;
  EXPECT_EQ(ui.out.rfind("bundle ui_p  crc ", 0), 0u) << ui.out;
  EXPECT_NE(ui.out.find("ui_p/icons  \"icons\"  Texture2D  64x64\n"), std::string::npos) << ui.out;
  // Sprites are listed under their texture, indented by four spaces. The rectangle is the
  // bottom-right cell that the first test reads through the library.
  EXPECT_NE(ui.out.find("    \"icons_3\"  Sprite  rect 32,0,32,32  pivot 0.5,0  ppu 100\n"), std::string::npos)
      << ui.out;
  EXPECT_NE(ui.out.find("ui_p/sounds/chime  \"chime\"  AudioClip  0.5 s  44100 Hz  2 ch\n"), std::string::npos)
      << ui.out;

  ToolRun manifest = Tool({"list", (bundles / "AssetBundles").string()}, scratch_.path());
  ASSERT_EQ(manifest.status, 0) << manifest.err;
  // For the manifest bundle the listing shows the bundles it describes and what each needs, in
  // place of ordinary assets.
  EXPECT_NE(manifest.out.find("    bundle prefab_p  "), std::string::npos) << manifest.out;
  EXPECT_NE(manifest.out.find("  needs text_p ui_p\n"), std::string::npos) << manifest.out;

  // The file exists and the command line is correct, so this is a failure with status 1 and not a
  // usage error.
  ToolRun bad = Tool({"list", (work_ / "out" / "Android" / "UpdateManifest.txt").string()}, scratch_.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("not a bundle"), std::string::npos) << bad.err;
}

TEST_F(VexoraBundle, UsageErrorsAndHelp) {
  // The exit status says which kind of case it is: 0 for help, 1 for a command that could not be
  // carried out, 2 for a command line that is wrong. The checks in the loop below depend on it.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* text;  // in stdout for status 0, in stderr otherwise
  };
  // The folder "content" is not created by this test, yet those cases expect a usage error and not
  // "is not a folder": the options are checked before the disk is. With both options absent, --out
  // is the one reported. 4294967296 is 2 to the power 32, one more than 32 bits can hold, so it
  // must be refused and not wrap round to 0.
  const std::vector<Case> cases = {
      {{}, 2, "no command"},
      {{"bake"}, 2, "unknown command \"bake\""},
      {{"--help"}, 0, "vexora-bundle build CONTENT_DIR --out DIR --version N"},
      {{"build", "--help"}, 0, "DIR/Android/UpdateManifest.txt"},
      {{"list", "--help"}, 0, "Usage: vexora-bundle list BUNDLE"},
      {{"build", "content"}, 2, "build needs --out DIR"},
      {{"build", "content", "--out", "o"}, 2, "build needs --version N"},
      {{"build", "content", "--out", "o", "--version", "seven"}, 2, "--version needs a 32-bit whole number"},
      {{"build", "content", "--out", "o", "--version", "4294967296"}, 2, "--version needs a 32-bit whole number"},
      {{"build", "content", "--out", "o", "--version", "1", "--layout", "ios"}, 2, "--layout is server or package"},
      {{"build", "content", "--out", "o", "--version", "1", "--fast"}, 2, "unknown option --fast"},
      {{"build", "--out", "o", "--version", "1"}, 2, "build needs a content folder"},
      {{"build", (work_ / "none").string(), "--out", (work_ / "o").string(), "--version", "1"}, 1, "is not a folder"},
      {{"list"}, 2, "list takes one bundle file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ToolRun r = Tool(c.args, scratch_.path());
    EXPECT_EQ(r.status, c.status);
    const std::string& where = c.status == 0 ? r.out : r.err;
    EXPECT_NE(where.find(c.text), std::string::npos) << where;
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else if (c.status == 2) {
      // The reason on the first line, then the usage.
      const std::string first = r.err.substr(0, r.err.find('\n'));
      // Stricter than the search above, which would also be satisfied by the same words in the
      // usage text that follows.
      EXPECT_NE(first.find(c.text), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("\nUsage:\n  vexora-bundle build"), std::string::npos) << r.err;
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
  }
  EXPECT_FALSE(fs::exists(work_ / "o"));
}


// A PNG of one colour, for atlas inputs.
void WritePng(const fs::path& path, int w, int h, Color32 colour) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel32(x, y, colour);
  const auto png = t.EncodeToPNG();
  // The size is passed along because PNG data contains zero bytes. The chunk length right after
  // the 8 signature bytes starts with one, so a view made from the pointer alone would end there
  // and write 8 bytes.
  Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

TEST_F(VexoraBundle, PacksAtlasesAndTileMapsIntoTheResourcesBundle) {
  const fs::path content = work_ / "content";
  // Three sizes and three plain colours: a wrong rectangle then shows up as a wrong colour when
  // the corners are read below.
  WritePng(content / "Resources" / "ui.atlas" / "panel.png", 20, 10, Color32(255, 0, 0, 255));
  WritePng(content / "Resources" / "ui.atlas" / "icon.png", 8, 30, Color32(0, 255, 0, 255));
  WritePng(content / "Resources" / "ui.atlas" / "dot.png", 3, 3, Color32(0, 0, 255, 255));
  // Settings lie in the atlas folder beside the images and do not become a sprite, so the count
  // stays at 3. The key "panel" is the image's file name without its extension.
  Write(content / "Resources" / "ui.atlas" / "atlas.json",
        R"({"pixelsPerUnit": 50, "borders": {"panel": [4, 3, 4, 3]}})");
  WritePng(content / "Resources" / "tiles.png", 16, 16, Color32(9, 9, 9, 255));
  Write(content / "Resources" / "maps" / "shore.tilemap", R"({"palette": {"t": "tiles"}, "rows": ["t.t", "ttt"]})");
  ToolRun r = Build(content, work_ / "out", {"--layout", "package"});
  ASSERT_EQ(r.status, 0) << r.err;

  // The client finds it where the engine's Resources look: the packaged folder.
  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.streaming_assets_path = work_ / "out";
  Engine engine(options);
  // The bundle is set through a static call, so it is shared by the tests of this process.
  // Clearing it makes the loads below use this engine's packaged folder, and clearing it again at
  // the end keeps the next test from meeting this bundle.
  Resources::SetBundle(nullptr);
  // Resource names leave out the Resources folder and the extension, and letter case does not
  // matter: "UI" finds Resources/ui.atlas.
  auto* atlas = Resources::Load<SpriteAtlas>("UI");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->spriteCount(), 3);
  std::vector<std::string> names;
  for (Sprite* s : atlas->GetSprites()) names.push_back(s->name());
  // Sprites come in name order, not in the order the files were written. The array of colours
  // below is in this same order: blue for dot, green for icon, red for panel.
  EXPECT_EQ(names, (std::vector<std::string>{"dot", "icon", "panel"}));
  Sprite* panel = atlas->GetSprite("panel");
  // The rectangle keeps the image's own width of 20, so any space the packer puts between sprites
  // is not part of it.
  EXPECT_EQ(panel->rect().width, 20);
  EXPECT_EQ(panel->pixelsPerUnit(), 50);
  EXPECT_EQ(panel->border(), Vector4(4, 3, 4, 3));
  // Each sprite's rectangle holds its own pixels, and no two overlap.
  const Color32 colours[] = {Color32(0, 0, 255, 255), Color32(0, 255, 0, 255), Color32(255, 0, 0, 255)};
  auto sprites = atlas->GetSprites();
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Rect& a = sprites[i]->rect();
    Texture2D* tex = sprites[i]->texture().get();
    // Reads two opposite corners. xMax and yMax lie just past the rectangle, hence the minus 1: a
    // sprite 3 wide at x 10 has xMax 13 and its last column at 12.
    EXPECT_EQ(tex->GetPixel32(static_cast<int>(a.x), static_cast<int>(a.y)), colours[i]) << names[i];
    EXPECT_EQ(tex->GetPixel32(static_cast<int>(a.xMax()) - 1, static_cast<int>(a.yMax()) - 1), colours[i]);
    // Starting at i + 1 compares each pair once and no sprite with itself; three sprites give
    // three pairs.
    for (std::size_t k = i + 1; k < sprites.size(); ++k) EXPECT_FALSE(a.Overlaps(sprites[k]->rect())) << names[i];
  }
  auto* map = Resources::Load<TileMapData>("maps/shore");
  ASSERT_TRUE(map);
  // The dot in a row is an empty place and makes no cell: "t.t" gives 2 and "ttt" gives 3,
  // together 5.
  EXPECT_EQ(map->cells().size(), 5u);
  Resources::SetBundle(nullptr);
}

// A figure of two bones whose body sprite is the texture "hero/body".
constexpr const char* kHeroSkeleton = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body", "attachments": {"body": {"sprite": "hero/body"}}}],
  "animations": {"wave": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})";

TEST_F(VexoraBundle, BadSceneAssetsStopTheBuild) {
  struct Case {
    const char* file;
    std::string text;
    const char* reason;
  };
  // Each text is valid but for one thing. The row "ab" uses a letter with no palette entry, for
  // example, and the event at time 3 lies beyond a clip of length 1. The hero skeleton is sound in
  // itself and fails because no hero/body image is written beside it.
  const Case cases[] = {
      {"Resources/m.tilemap", R"({"palette": {"a": "x"}, "rows": ["ab"]})", "uses 'b', which the palette lacks"},
      {"Resources/m.tilemap", "not json", "not JSON"},
      {"Resources/u.atlas/readme.txt", "hello", "an atlas holds only PNG files"},
      {"Resources/u.atlas/atlas.json", R"({"paddings": 1})", "unknown key \"paddings\""},
      {"Resources/a.skeleton.json", R"({"bones": [{"name": "root"}, {"name": "b", "parent": "spine"}]})",
       "parent bone 'spine'"},
      // The sprite the skeleton draws is not in the bundle.
      {"Resources/hero.skeleton.json", kHeroSkeleton, "sprite 'hero/body', which the bundle does not hold"},
      {"Resources/c.anim.json", R"({"length": 1, "events": [{"time": 3, "functionName": "F"}]})",
       "outside the clip's length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path content = work_ / "bad";
    // The cases share one folder, so the previous case's file has to go first or it would make
    // this build fail for the wrong reason. On the first pass there is nothing to remove, which is
    // not an error.
    fs::remove_all(content);
    Write(content / c.file, c.text);
    ToolRun r = Build(content, work_ / "o");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(work_ / "o"));
  }
}

TEST_F(VexoraBundle, PacksSkeletonsWithTheirSpritesAndAnimationClips) {
  const fs::path content = work_ / "content";
  // This file becomes the asset hero/body, the name that the skeleton's attachment asks for;
  // without it the build would stop, as the test above shows.
  WritePng(content / "Resources" / "hero" / "body.png", 4, 6, Color32(9, 9, 9, 255));
  Write(content / "Resources" / "hero" / "hero.skeleton.json", kHeroSkeleton);
  // The event at 0.25 lies within the clip's length of 0.5, so this clip is accepted.
  Write(content / "Resources" / "hero" / "swing.anim.json",
        R"({"length": 0.5, "events": [{"time": 0.25, "functionName": "OnHit", "stringParameter": "x"}]})");
  ToolRun r = Build(content, work_ / "out", {"--layout", "package"});
  ASSERT_EQ(r.status, 0) << r.err;

  EngineOptions options;
  options.clock = std::make_shared<ManualClock>();
  options.streaming_assets_path = work_ / "out";
  Engine engine(options);
  Resources::SetBundle(nullptr);
  auto* figure = GameObject::Create("Hero")->AddComponent<SkeletonAnimation>();
  // The first "hero" is the folder and the second the file; the whole ending .skeleton.json is
  // dropped, as .anim.json is for hero/swing.
  ASSERT_TRUE(figure->SetSkeletonDataPath("hero/hero"));
  ASSERT_TRUE(figure->skeleton());
  EXPECT_EQ(figure->skeleton()->data().bones().size(), 2u);
  EXPECT_TRUE(figure->state()->SetAnimation(0, "wave", true));
  Bounds b;
  EXPECT_TRUE(figure->ComputeBounds(b));  // the body sprite resolved from the bundle
  // The body image is 4 pixels wide, which at 100 pixels per unit is 0.04. The arm bone at x 5
  // carries no attachment and so does not widen the bounds.
  EXPECT_NEAR(b.size().x, 0.04f, 1e-5f);
  auto* clip = Resources::Load<AnimationClip>("hero/swing");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->events().size(), 1u);
  EXPECT_EQ(clip->events()[0].functionName, "OnHit");
  Resources::SetBundle(nullptr);
}

}  // namespace
}  // namespace vexora
