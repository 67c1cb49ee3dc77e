/*
 * Turns a folder of bundle folders into finished bundles, a manifest bundle and an update
 * manifest, then swaps them into place as one folder. RunBuild drives it: CheckOutput vets the
 * target, ReadContent calls BuildBundle for each folder, and the results stay in memory as
 * BuiltBundle values until the manifest and the optional signature exist too. Only then are files
 * written, to a temporary sibling folder that is renamed over the target. Helpers report failure
 * by throwing, and RunBuild alone turns that into a false result and a one-line text.
 */
#include "ContentBuild.h"
#include "AnimationAssets.h"
#include "AudioAssets.h"
#include "SceneAssets.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/BundleCache.h"
#include "vexora/assets/Hash128.h"
#include "vexora/assets/Texture2D.h"
#include "vexora/codec/Hex.h"
#include "vexora/codec/Md5.h"
#include "vexora/launcher/ContentSignature.h"
#include "vexora/launcher/UpdateManifest.h"

namespace vexora::bundletool {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Slice = AssetBundleBuilder::SpriteSlice;

// Compared with the path relative to the bundle folder, so only the copy at its top is the
// description. One in a subfolder is handled like any other asset file.
constexpr const char* kDescription = "bundle.json";
// Serves as the folder that holds the bundle files and as the name of the manifest bundle inside
// it, which gives the path AssetBundles/AssetBundles.
constexpr const char* kManifestBundle = "AssetBundles";
// Besides being written, this file marks a folder as an earlier build: LooksLikeOutput searches
// for it before --force may replace anything.
constexpr const char* kManifestFile = "UpdateManifest.txt";
constexpr const char* kPlatform = "Android";

// Carries the reason up to the catch in RunBuild. Deriving from std::runtime_error lets that one
// handler for std::exception take it together with library errors.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Changes ASCII letters only and ignores the locale, so names come out the same on every machine.
// Other bytes, such as those of a UTF-8 letter, pass through as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError("cannot read " + path.string());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal and does not set badbit. This catches a read error
  // partway, which would otherwise pass as a shorter file.
  if (in.bad()) throw BuildError("cannot read " + path.string());
  return bytes;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check must come after it. Stream errors stick,
  // so the one test covers a failed open, write or flush.
  out.close();
  if (!out) throw BuildError("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  WriteBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Entries of a folder sorted by name, hidden ones (".git", ".DS_Store") left out.
std::vector<fs::directory_entry> Listing(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  // With an error code the iterator does not throw. The loop ends on an error just as it does at
  // the end, and the test below tells the two apart.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (!it->path().filename().string().starts_with(".")) entries.push_back(*it);
  if (ec) throw BuildError("cannot list " + folder.string() + ": " + ec.message());
  // Directory iteration has no specified order. Sorting makes the order of assets, and with it the
  // bundle bytes and hashes, independent of the file system.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  return entries;
}

// Asset types by file extension; anything else must be declared in "types".
std::string TypeForExtension(std::string extension) {
  // Folding the case first makes "Icon.PNG" count as ".png".
  extension = Lower(std::move(extension));
  if (extension == ".png") return "Texture2D";
  if (extension == ".prefab") return "Template";
  if (extension == ".tilemap") return "TileMap";
  if (extension == ".atlas") return "SpriteAtlas";  // a folder of PNG files
  if (extension == ".wav" || extension == ".ogg") return "AudioClip";
  static const std::set<std::string> kText = {".txt", ".bytes", ".json", ".lua", ".xml",  ".csv",
                                              ".tsv", ".yaml",  ".yml",  ".md",  ".html", ".htm"};
  if (kText.contains(extension)) return "TextAsset";
  // An empty text means no match. BuildBundle turns it into an error that asks for an entry under
  // "types".
  return {};
}

// The values accepted under "types". BuildBundle's last branch decodes whatever the earlier
// branches did not take as a PNG, so a type added here needs its own branch there.
const std::set<std::string> kKnownTypes = {"TextAsset", "Texture2D", "Template", "TileMap", "SpriteAtlas",
                                           "SkeletonData", "AnimationClip", "AudioClip"};

// Rejects keys outside the list, so a misspelled setting stops the build instead of being ignored.
// `where` opens the message and should name the place in the content.
void CheckKeys(const json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    // `key` is a std::string, so this compares the characters and not the pointers.
    if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) == allowed.end())
      throw BuildError(where + ": unknown key \"" + key + "\"");
  }
}

float NumberAt(const json& value, const std::string& where) {
  if (!value.is_number()) throw BuildError(where + " must be a number");
  return value.get<float>();
}

// The list must have exactly `count` elements, so callers can index the result up to count - 1
// without a further check.
std::vector<float> Numbers(const json& value, std::size_t count, const std::string& where) {
  if (!value.is_array() || value.size() != count)
    throw BuildError(where + " must be a list of " + std::to_string(count) + " numbers");
  std::vector<float> out;
  for (const auto& v : value) out.push_back(NumberAt(v, where));
  return out;
}

// The sprites cut from one texture, from its entry under "textures".
std::vector<Slice> SpritesFor(const json* settings, const std::string& stem, int width, int height,
                              const std::string& where) {
  // Pivot and pixels per unit set on the texture are defaults for all its slices. An entry under
  // "sprites" may override either one. A null `settings` means that the description has no entry
  // for this texture.
  Vector2 pivot(0.5f, 0.5f);
  float ppu = 100.0f;
  if (settings) {
    if (!settings->is_object()) throw BuildError(where + " must be an object");
    CheckKeys(*settings, {"sprite", "sprites", "grid", "pivot", "pixelsPerUnit"}, where);
    if (auto p = settings->find("pivot"); p != settings->end()) {
      auto v = Numbers(*p, 2, where + " pivot");
      pivot = {v[0], v[1]};
    }
    if (auto p = settings->find("pixelsPerUnit"); p != settings->end()) ppu = NumberAt(*p, where + " pixelsPerUnit");
  }
  // Tests for null first, so the branches below may dereference `settings` once a key is known to
  // be present.
  auto has = [&](const char* key) { return settings && settings->contains(key); };
  if (has("sprites") && has("grid")) throw BuildError(where + ": give \"sprites\" or \"grid\", not both");
  std::vector<Slice> slices;
  if (has("sprites")) {
    const json& list = settings->at("sprites");
    if (!list.is_array()) throw BuildError(where + " sprites must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Positions in messages count from zero, as the "sprites" list itself is indexed.
      std::string at = where + " sprite " + std::to_string(i);
      const json& s = list[i];
      if (!s.is_object()) throw BuildError(at + " must be an object");
      CheckKeys(s, {"name", "rect", "pivot", "pixelsPerUnit"}, at);
      if (!s.contains("name") || !s["name"].is_string()) throw BuildError(at + " needs a \"name\"");
      if (!s.contains("rect")) throw BuildError(at + " needs a \"rect\"");
      auto r = Numbers(s["rect"], 4, at + " rect");
      Slice slice{s["name"].get<std::string>(), Rect(r[0], r[1], r[2], r[3]), pivot, ppu};
      if (s.contains("pivot")) {
        auto p = Numbers(s["pivot"], 2, at + " pivot");
        slice.pivot = {p[0], p[1]};
      }
      if (s.contains("pixelsPerUnit")) slice.pixelsPerUnit = NumberAt(s["pixelsPerUnit"], at + " pixelsPerUnit");
      slices.push_back(std::move(slice));
    }
  } else if (has("grid")) {
    const json& grid = settings->at("grid");
    if (!grid.is_object()) throw BuildError(where + " grid must be an object");
    CheckKeys(grid, {"width", "height"}, where + " grid");
    // The type tests stand before the get<int>() calls and short-circuit, so a text or a fraction
    // gives this message and not a JSON exception.
    if (!grid.contains("width") || !grid.contains("height") || !grid["width"].is_number_integer() ||
        !grid["height"].is_number_integer() || grid["width"].get<int>() <= 0 || grid["height"].get<int>() <= 0)
      throw BuildError(where + " grid needs a positive whole \"width\" and \"height\"");
    int cw = grid["width"].get<int>();
    int ch = grid["height"].get<int>();
    // Together with the positive sizes this guarantees at least one whole cell.
    if (cw > width || ch > height) throw BuildError(where + " grid cells are larger than the texture");
    // Reading order: the top row first, left to right.
    int index = 0;
    // Only whole cells are cut. Rects count y from the bottom, so the top row gets the largest y.
    // A texture 100 wide and 70 high with 32 by 32 cells gives three columns and two rows: stem_0
    // to stem_2 at y 38, stem_3 to stem_5 at y 6. The rightmost 4 and lowest 6 pixels stay unused.
    for (int row = 0; (row + 1) * ch <= height; ++row)
      for (int col = 0; (col + 1) * cw <= width; ++col)
        slices.push_back({stem + "_" + std::to_string(index++),
                          Rect(static_cast<float>(col * cw), static_cast<float>(height - (row + 1) * ch),
                               static_cast<float>(cw), static_cast<float>(ch)),
                          pivot, ppu});
  } else {
    // Without "sprites" or "grid" the whole texture becomes one sprite named after the file.
    // {"sprite": false} yields no slices at all.
    bool single = true;
    if (has("sprite")) {
      if (!settings->at("sprite").is_boolean()) throw BuildError(where + " sprite must be true or false");
      single = settings->at("sprite").get<bool>();
    }
    if (single)
      slices.push_back({stem, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), pivot, ppu});
  }
  return slices;
}

// One bundle held in memory. `name` and `dependencies` are lower case, and `hash` and `crc` are
// computed from exactly the `bytes` that are later written, so the three must change together.
struct BuiltBundle {
  std::string name;
  std::vector<std::string> dependencies;
  std::vector<std::uint8_t> bytes;
  Hash128 hash;
  std::uint32_t crc = 0;
};

Hash128 Digest(const std::vector<std::uint8_t>& bytes) {
  auto digest = Md5::Hash(bytes);
  if (!digest) throw BuildError("cannot compute MD5");
  return Hash128(*digest);
}

// Every file below a bundle folder, relative and sorted, hidden ones left out.
void CollectFiles(const fs::path& root, const fs::path& folder, std::vector<fs::path>& files) {
  for (const auto& e : Listing(folder)) {
    std::error_code ec;
    // This test must come before the plain folder case. Otherwise the PNG files inside would be
    // collected one by one as textures.
    if (e.is_directory(ec) && Lower(e.path().extension().string()) == ".atlas") {
      files.push_back(e.path().lexically_relative(root));  // packed as one asset
    } else if (e.is_directory(ec)) {
      CollectFiles(root, e.path(), files);
    } else if (e.is_regular_file(ec)) {
      files.push_back(e.path().lexically_relative(root));
    }
  }
}

// Reads the description, adds each file to a builder, builds, loads the result again and only then
// takes the digests. `name` is the lower-case bundle name, while `folder` keeps its spelling on
// disk.
BuiltBundle BuildBundle(const fs::path& folder, const std::string& name) {
  const std::string where = name;
  // Starts as an empty object, so a bundle without a description goes through the same lookups and
  // finds nothing.
  json description = json::object();
  const fs::path descriptionPath = folder / kDescription;
  if (fs::exists(descriptionPath)) {
    auto text = ReadBytes(descriptionPath);
    try {
      description = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
      throw BuildError(where + "/" + kDescription + " is not JSON: " + e.what());
    }
    if (!description.is_object()) throw BuildError(where + "/" + kDescription + " must be an object");
    CheckKeys(description, {"dependencies", "textures", "types"}, where + "/" + kDescription);
  }
  BuiltBundle built;
  built.name = name;
  if (auto d = description.find("dependencies"); d != description.end()) {
    if (!d->is_array()) throw BuildError(where + ": dependencies must be a list of bundle names");
    for (const auto& dep : *d) {
      if (!dep.is_string()) throw BuildError(where + ": dependencies must be a list of bundle names");
      // Bundle names are folder names in lower case, so dependencies are folded alike: "Other_P"
      // refers to the bundle other_p.
      built.dependencies.push_back(Lower(dep.get<std::string>()));
    }
  }
  // A missing section becomes an empty object, which lets the lookups and the closing check run
  // without special cases.
  auto section = [&](const char* key) {
    auto it = description.find(key);
    if (it == description.end()) return json::object();
    if (!it->is_object()) throw BuildError(where + ": " + key + " must be an object keyed by file path");
    return *it;
  };
  const json textures = section("textures");
  const json types = section("types");

  std::vector<fs::path> files;
  CollectFiles(folder, folder, files);
  // Relative paths of the asset files met, compared at the end with the keys of "textures" and
  // "types".
  std::set<std::string> seen;
  AssetBundleBuilder builder(name);
  // Sprite names that the skeleton and animation files ask for. They are collected over all files,
  // because the sprites may come from a file later in the order, and checked once the bundle is
  // complete.
  std::vector<std::string> skeletonSprites;
  for (const fs::path& rel : files) {
    const std::string relText = rel.generic_string();
    if (relText == kDescription) continue;
    seen.insert(relText);
    const std::string at = where + "/" + relText;
    std::string type;
    // A declared type wins over the file name and the extension. Next the animation file names are
    // tried, and the plain extension comes last.
    if (auto t = types.find(relText); t != types.end()) {
      if (!t->is_string()) throw BuildError(at + ": its type must be a text");
      type = t->get<std::string>();
      if (!kKnownTypes.contains(type)) throw BuildError(at + ": unknown asset type \"" + type + "\"");
    } else if (type = AnimationAssetType(rel.filename().string()); type.empty()) {
      type = TypeForExtension(rel.extension().string());
      if (type.empty())
        throw BuildError(at + ": unknown asset type (extension \"" + rel.extension().string() +
                         "\"); declare it under \"types\" in " + kDescription);
    }
    const json* textureSettings = nullptr;
    if (auto t = textures.find(relText); t != textures.end()) {
      if (type != "Texture2D") throw BuildError(at + ": texture settings given for a " + type);
      // Points into `textures`, which lives until the function returns.
      textureSettings = &*t;
    }
    const bool isAnimation = type == "SkeletonData" || type == "AnimationClip";
    const std::string stem = isAnimation ? AnimationAssetStem(rel.filename().string()) : rel.stem().string();
    // The file's path with the bundle name in front and the extension gone: icons/Home.png in
    // bundle ui becomes ui/icons/Home.
    const std::string assetPath = name + "/" + (rel.parent_path() / stem).generic_string();
    const bool isAtlas = type == "SpriteAtlas";
    // An atlas is a folder and has no bytes of its own to read; PackAtlas produces them below.
    const auto data = isAtlas ? std::vector<std::uint8_t>{} : ReadBytes(folder / rel);
    bool ok = true;
    if (isAtlas || type == "TileMap" || isAnimation || type == "AudioClip") {
      // The helpers for these types throw std::runtime_error with `at` passed in for their
      // messages, so the text is passed on without another prefix.
      try {
        if (type == "TileMap") CheckTileMap(data, at);
        if (type == "AudioClip") CheckAudioClip(data, at);
        if (isAnimation)
          for (std::string& sprite : CheckAnimationAsset(type, data, at)) skeletonSprites.push_back(std::move(sprite));
        ok = builder.AddAsset(assetPath, stem, type, isAtlas ? PackAtlas(folder / rel, at) : data);
      } catch (const std::runtime_error& e) {
        throw BuildError(e.what());
      }
    } else if (type == "TextAsset") {
      ok = builder.AddTextAsset(assetPath, stem, data);
    } else if (type == "Template") {
      ok = builder.AddTemplate(assetPath, stem,
                               std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } else {
      std::string reason;
      // Decoding proves that the PNG is readable and gives the size that the slices are cut from.
      // The builder receives the bytes of the file, not the decoded pixels.
      auto texture = Texture2D::DecodePng(data, stem, &reason);
      if (!texture) throw BuildError(at + ": " + reason);
      ok = builder.AddTexture(assetPath, stem, data,
                              SpritesFor(textureSettings, stem, texture->width(), texture->height(), at));
    }
    // One check serves all branches: each leaves its result in `ok`, and the reason is in the
    // builder.
    if (!ok) throw BuildError(at + ": " + builder.error());
  }
  // A key that matches no file is most likely a misspelled path, and its settings would be lost
  // silently. A PNG inside an atlas folder cannot be named here either, because the folder counts
  // as one file.
  for (const json* listed : {&textures, &types})
    for (const auto& [key, value] : listed->items())
      if (!seen.contains(key)) throw BuildError(where + "/" + kDescription + " names \"" + key + "\", which is not a file of the bundle");

  std::string reason;
  auto bytes = builder.Build(&reason);
  if (!bytes) throw BuildError(reason);
  // Read back as a client would, so that a bundle the reader refuses never ships.
  auto readBack = AssetBundle::LoadFromMemory(*bytes, &reason);
  if (!readBack) throw BuildError(where + ": the written bundle does not load: " + reason);
  try {
    CheckSkeletonSprites(readBack, skeletonSprites, where);
  } catch (const std::runtime_error& e) {
    throw BuildError(e.what());
  }
  // The digests below must read built.bytes, since `bytes` is empty of content after the move.
  built.bytes = std::move(*bytes);
  built.hash = Digest(built.bytes);
  built.crc = AssetBundle::ComputeCrc(built.bytes);
  return built;
}

std::vector<BuiltBundle> ReadContent(const fs::path& content) {
  std::error_code ec;
  if (!fs::is_directory(content, ec)) throw BuildError("content folder " + content.string() + " is not a folder");
  std::vector<BuiltBundle> bundles;
  // Two folders such as UI and ui can exist side by side where file names are case-sensitive, but
  // they would give one bundle name. This map finds the clash and keeps both spellings for the
  // message.
  std::map<std::string, std::string> folders;  // bundle name -> folder name
  for (const auto& e : Listing(content)) {
    if (!e.is_directory(ec)) continue;  // loose files (a README) are not bundles
    const std::string folderName = e.path().filename().string();
    std::string reason;
    if (!BundleCache::IsSafeName(folderName, &reason))
      throw BuildError("bundle folder \"" + folderName + "\" is not a safe bundle name: " + reason);
    const std::string name = Lower(folderName);
    // Both sides are folded, so the name is refused in whatever case the folder is written. Its
    // output file would stand beside the manifest bundle in the same folder.
    if (name == Lower(kManifestBundle))
      throw BuildError("bundle name \"" + folderName + "\" is reserved for the manifest bundle");
    if (auto [it, fresh] = folders.emplace(name, folderName); !fresh)
      throw BuildError("bundle folders \"" + it->second + "\" and \"" + folderName + "\" give the same name \"" + name + "\"");
    // Bundles follow the order of the folder names as spelled, where "Zoo" sorts before "apple".
    // RunBuild orders them again by their final names.
    bundles.push_back(BuildBundle(e.path(), name));
  }
  if (bundles.empty()) throw BuildError("content folder " + content.string() + " holds no bundle folder");
  return bundles;
}

// Accepts either layout, so --force can replace a server build with a package build and the other
// way round.
bool LooksLikeOutput(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / kManifestFile, ec) || fs::is_regular_file(folder / kPlatform / kManifestFile, ec);
}

bool IsEmptyFolder(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

// Checks that the output folder may be written, before and after building.
void CheckOutput(const BuildOptions& options) {
  std::error_code ec;
  // A missing or empty folder needs no --force. From here on the target has content, or is a file,
  // and must pass each of the tests below.
  if (!fs::exists(options.out, ec) || IsEmptyFolder(options.out)) return;
  if (!fs::is_directory(options.out, ec)) throw BuildError("output " + options.out.string() + " exists and is not a folder");
  if (!options.force)
    throw BuildError("output folder " + options.out.string() + " is not empty (pass --force to replace an earlier build)");
  if (!LooksLikeOutput(options.out))
    throw BuildError("refusing to replace " + options.out.string() + ": it holds no " + kManifestFile +
                     ", so it is not an earlier build");
}

// The private key file: 64 hex digits, perhaps followed by a line break.
std::vector<std::uint8_t> ReadSigningKey(const fs::path& file) {
  std::vector<std::uint8_t> bytes = ReadBytes(file);
  // A view into `bytes`, trimmed at the end without copying.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  std::optional<std::vector<std::uint8_t>> key = Hex::Decode(text);
  // Two hex digits make one byte, so the 64 digits must decode to exactly 32 bytes.
  if (!key || key->size() != 32) throw BuildError(file.string() + ": not a signing key (64 hex digits)");
  return *key;
}

// Removes its folder when it goes out of scope, whether the build failed or not. An empty path
// means there is nothing to remove. Errors are dropped because a destructor must not throw.
struct TempFolder {
  fs::path path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

// `out` is a parameter of its own because RunBuild asks for this folder twice: inside the
// temporary folder when writing, and inside the final one for the report.
fs::path PlatformFolder(const BuildOptions& options, const fs::path& out) {
  return options.packageLayout ? out : out / kPlatform;
}

bool RunBuild(const BuildOptions& options, std::string& report, std::string& error) {
  // Declared outside the try block, so it outlives the catch handler and cleans up on each way
  // out.
  TempFolder temp;
  try {
    CheckOutput(options);
    std::vector<BuiltBundle> bundles = ReadContent(options.content);

    std::vector<AssetBundleManifest::BundleInfo> infos;
    for (const auto& b : bundles) infos.push_back({b.name, b.hash, b.dependencies});
    std::string reason;
    auto manifest = AssetBundleManifest::Create(infos, &reason);
    if (!manifest) throw BuildError(reason);

    AssetBundleBuilder manifestBuilder(kManifestBundle);
    manifestBuilder.AddManifest(Lower(kManifestBundle) + "/" + Lower(std::string(AssetBundleManifest::kAssetName)),
                                *manifest);
    auto manifestBytes = manifestBuilder.Build(&reason);
    if (!manifestBytes) throw BuildError(reason);

    // Items in load order: each bundle after everything it depends on, and
    // otherwise by name.
    std::map<std::string, const BuiltBundle*> byName;
    // The map holds pointers into `bundles`, so that vector must not change from here on. Being
    // sorted by name, the map also supplies the order for the items.
    for (const auto& b : bundles) byName[b.name] = &b;
    UpdateManifest update;
    update.Version = options.version;
    // Items is optional and has to be created before `add` dereferences it.
    update.Items.emplace();
    // A bundle already listed keeps its earlier place, so a shared dependency is listed once,
    // ahead of its users. If a and b both depend on c, the items become c, a, b.
    auto add = [&](const std::string& n) {
      if (update.Items->contains(n)) return;
      const BuiltBundle& b = *byName.at(n);
      update.Items->insert_or_assign(
          n, UpdateItem{b.name, b.hash.ToString(), b.crc, static_cast<std::int64_t>(b.bytes.size())});
    };
    for (const auto& [n, b] : byName) {
      for (const auto& dep : manifest->GetAllDependencies(n)) add(dep);
      add(n);
    }
    // The text is made once. The same string is signed and written, so the signature matches the
    // file byte for byte.
    const std::string manifestText = update.ToJson();
    if (manifestText.empty()) throw BuildError("cannot write " + std::string(kManifestFile) + " (a bundle name is not UTF-8)");
    std::optional<std::string> signatureText;
    if (options.signingKey) {
      std::map<std::string, ContentSignature::Digest> digests;
      for (const auto& b : bundles) digests[b.name] = ContentSignature::DigestOf(b.bytes);
      // The manifest bundle is no item of the update manifest but is signed as well. Its capital
      // letters keep the key apart from the lower-case bundle names.
      digests[kManifestBundle] = ContentSignature::DigestOf(*manifestBytes);
      signatureText = ContentSignature::Create(ReadSigningKey(*options.signingKey), manifestText, digests, &reason);
      if (!signatureText) throw BuildError("cannot sign the build: " + reason);
    }

    // Everything is built; now write it beside the output and move it in.
    const fs::path out = fs::absolute(options.out);
    const fs::path parent = out.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw BuildError("cannot create " + parent.string() + ": " + ec.message());
    // A sibling of the output stays on the same file system, as a rename needs. For "dist" and
    // process 812 the name is .dist.tmp-812, so two runs at once do not share a folder. Setting
    // the path before creating the folder lets the guard clean up after a failure at any later
    // step.
    temp.path = parent / ("." + out.filename().string() + ".tmp-" + std::to_string(::getpid()));
    fs::remove_all(temp.path, ec);
    const fs::path platform = PlatformFolder(options, temp.path);
    fs::create_directories(platform / kManifestBundle, ec);
    if (ec) throw BuildError("cannot create " + (platform / kManifestBundle).string() + ": " + ec.message());
    for (const auto& b : bundles) WriteBytes(platform / kManifestBundle / b.name, b.bytes);
    WriteBytes(platform / kManifestBundle / kManifestBundle, *manifestBytes);
    WriteBytes(platform / kManifestFile, manifestText);
    if (signatureText) WriteBytes(platform / ContentSignature::kFileName, *signatureText);

    // Building can take a while, and the target may have been filled in the meantime, so it is
    // checked again just before it is touched.
    CheckOutput(options);
    // Stays empty when there was no earlier output. The steps below use that to decide whether
    // there is something to restore or delete.
    fs::path old;
    if (fs::exists(out, ec)) {
      old = parent / ("." + out.filename().string() + ".old-" + std::to_string(::getpid()));
      fs::remove_all(old, ec);
      fs::rename(out, old, ec);
      if (ec) throw BuildError("cannot move the earlier build " + out.string() + " aside: " + ec.message());
    }
    fs::rename(temp.path, out, ec);
    if (ec) {
      // Puts the earlier build back. It uses a second error code so that `ec` still holds the
      // reason for the failed move when the message is made.
      std::error_code back;
      if (!old.empty()) fs::rename(old, out, back);
      throw BuildError("cannot move the build into " + out.string() + ": " + ec.message());
    }
    // The folder now stands at `out`, so the guard has nothing left to remove.
    temp.path.clear();
    // The earlier build goes last, when the new one is already in place. A failure to delete it
    // does not fail the build.
    if (!old.empty()) fs::remove_all(old, ec);

    report = "built " + std::to_string(bundles.size()) + " bundles, version " + std::to_string(options.version) +
             (signatureText ? ", signed," : "") + " into " + PlatformFolder(options, out).string() + "\n";
    for (const auto& [n, item] : *update.Items)
      report += "  " + n + "  " + item.Hash + "  crc " + std::to_string(item.CRC) + "  " + std::to_string(item.Size) +
                " bytes\n";
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    // Library messages may contain line breaks, while callers are promised a single line.
    for (char& c : error)
      if (c == '\n' || c == '\r') c = ' ';
    return false;
  }
}

}  // namespace vexora::bundletool
